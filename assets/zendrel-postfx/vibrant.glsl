uniform float u_saturation;
uniform float u_contrast;
uniform float u_sharpen;
void main() {
    vec3 c = texture(u_tex, v_uv).rgb;
    vec3 n = texture(u_tex, v_uv + vec2(0.0, u_rcp.y)).rgb + texture(u_tex, v_uv - vec2(0.0, u_rcp.y)).rgb +
             texture(u_tex, v_uv + vec2(u_rcp.x, 0.0)).rgb + texture(u_tex, v_uv - vec2(u_rcp.x, 0.0)).rgb;
    c = clamp(c + (c - n * 0.25) * u_sharpen, 0.0, 1.0);
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, u_saturation);
    c = (c - 0.5) * u_contrast + 0.5;
    o = vec4(clamp(c, 0.0, 1.0), 1.0);
}
