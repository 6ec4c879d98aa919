// Debug commands over the renderer's presentation effects: render passes, the stereo
// capture of eye pairs and the VR hooks. Each prints its owner's snapshot or forwards one
// switch; without an owner the snapshots read as zero.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "debug/server/commands.h"
#include "debug/crash/crash_report.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "renderer/passes/renderer_records.h"
#include "devices/sio/mod_pad.h"
#include "renderer/passes/pass_gl.h"
#include "renderer/passes/pass_plan.h"
#include "renderer/passes/pass_plugin.h"
#include "renderer/passes/render_pass.h"
#include "renderer/passes/vr_hooks.h"
#include "runtime/dispatch/mixed_dispatch.h"


namespace {

// Formats one piece into a 1024-byte stack buffer and appends it to s. vsnprintf returns the
// length the full text would have had, so a piece of 1024 characters or more is appended as its
// first 1023, losing its tail and with it closing quotes or braces. Weigh a new field in a long
// format against that limit, or put it in a further call.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // A negative n means a formatting error and appends nothing. With n = 1500 the buffer holds
    // 1023 characters and the terminator, so 1023 are appended rather than 1500, which would read
    // past buf.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Opens the reply object and leaves it open: head(7) gives {"id":7,"ok":true with no brace. Pieces
// that follow begin with a comma, and the last one has to close the object.
std::string head(int id) { return "{\"id\":" + std::to_string(id) + ",\"ok\":true"; }

// uint64_t is unsigned long on some platforms, and a variadic call does not convert it to what
// %llu reads, so the 64-bit counters go through this cast.
unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// A fixed text field: up to its terminator or its size.
std::string text_of(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// JSON escape: quote and backslash get a backslash, control characters become \u00XX;
// the text is cut before a character or escape that would pass `limit`.
std::string escape(const std::string& in, size_t limit) { return debug_json::escape_control_hex(in.c_str(), limit); }

// The string fields the Part copies as they are still must stay JSON: escaped here.
std::string q(const char* field, size_t size) { return "\"" + escape(text_of(field, size), 4 * size) + "\""; }

// Appends the session fields to an object that head has opened and closes that object with its
// last format. The caller must not add a brace or further fields afterwards.
void add_openxr_stats(std::string& s, const PsxOpenXrStats& x) {
    // This piece ends in a comma because the stage key follows as a plain string append.
    addf(s, ",\"compiled\":%u,\"enabled\":%u,\"initialized\":%u,\"running\":%u,\"state\":%u,\"tracking\":%u,"
            "\"frame_open\":%u,\"result\":%d,",
         x.compiled, x.enabled, x.initialized, x.running, x.state, x.tracking, x.frame_open, x.result);
    const std::string stage = text_of(x.stage, sizeof x.stage);
    // An empty stage prints as "off", which is also what a zeroed record gives. stage and runtime
    // are fixed arrays and go through q, while reason is a pointer that may be null and then
    // prints as an empty string.
    s += "\"stage\":" + (stage.empty() ? std::string("\"off\"") : q(x.stage, sizeof x.stage)) +
         ",\"runtime\":" + q(x.runtime, sizeof x.runtime) + ",\"last_failure\":\"" + escape(x.reason ? x.reason : "", 512) + "\"";
    addf(s,
         ",\"last_failure_result\":%d,\"view_flags\":%u,\"waits\":%llu,\"submitted\":%llu,\"empty\":%llu,"
         "\"failures\":%llu,\"predicted_time\":%llu,\"ipd_m\":%.6f,\"units_per_meter\":%.6f,\"gl_version\":%u,"
         "\"min_gl_version\":%u,\"max_gl_version\":%u,\"swapchain_format\":%lld,\"submitted_layer\":%u,"
         "\"quad_submitted\":%u,\"submitted_source\":%u,\"native_submitted\":%u,\"submitted_native_frame\":%llu,"
         "\"quad_distance_m\":%.6f,\"quad_width_m\":%.6f,\"quad_height_m\":%.6f,\"losses\":%llu}",
         x.last_failure_result, x.view_flags, ull(x.waits), ull(x.submitted), ull(x.empty), ull(x.failures),
         ull(x.predicted_time), static_cast<double>(x.ipd_m), static_cast<double>(x.units_per_meter), x.gl_version,
         x.min_gl_version, x.max_gl_version, static_cast<long long>(x.swapchain_format), x.submitted_layer,
         x.quad_submitted, x.submitted_source, x.native_submitted, ull(x.submitted_native_frame),
         static_cast<double>(x.quad_distance_m), static_cast<double>(x.quad_width_m),
         static_cast<double>(x.quad_height_m), ull(x.losses));
}

// The record starts zeroed, so a field that the snapshot call leaves alone reads as 0 instead of
// stack contents.
PsxOpenXrStats openxr_stats() {
    PsxOpenXrStats x{};
    psx_openxr_stats(&x);
    return x;
}

// A count field (default 1) and the required path, the path checked first.
bool dump_fields(int id, const char* line, long long* count, char (&path)[400]) {
    *count = json_get_int_or(line, "count", 1);
    // An absent path and an empty one get the same error. The reference to char[400] keeps sizeof
    // at 400; a plain pointer parameter would make it the size of a pointer. By now count has been
    // written, so it is set even when this returns false.
    if (!json_get_str(line, "path", path, sizeof path) || !path[0]) {
        send_error(id, "missing path");
        return false;
    }
    // The name is later joined to the diagnostics folder with a slash, so a name with folder parts
    // in it could land somewhere else.
    if (!debug_bare_name_ok(path)) {
        send_error(id, kBareNameError);
        return false;
    }
    return true;
}

// The renderer writes later on its own thread: it gets the resolved diagnostics path.
bool resolved(int id, const char* name, std::string* out) {
    const char* dir = diagnostics_folder();
    // Without this test an empty folder would turn the name a.png into /a.png, a file at the root
    // of the file system.
    if (!dir || !dir[0]) {
        send_error(id, "cannot open file");
        return false;
    }
    *out = std::string(dir) + "/" + name;
    return true;
}

}  // namespace

// Takes the pass counters, the renderer's diagnostics, the planner's admission record and the last
// span failure one after another, then joins them into one JSON line. The snapshots are separate
// calls, so counters from different owners may be a moment apart.
void cmd_render_pass_stats(int id, const char*) {
    render_pass::RenderPassStats r{};
    render_pass_get_stats(&r);
    // promotions, presents, blends, expired, unmatched, early presents, cost
    // (us), images in the shown slot, late presents, cost re-measures
    uint64_t diag[10] = {};
    // Filled by position in the order listed above; the reply below picks entries by index, so a
    // change of that order has to be made in both places.
    gl_renderer_pass_diag(diag);
    RenderPassPlanDiag plan{};
    gl_renderer_pass_plan_diag(&plan);
    uint64_t image_bytes = 0;
    const uint64_t images = gl_renderer_pass_image_textures(&image_bytes);
    unsigned char span[32] = {};
    dirty_ram_span_last_failure(span);
    // The 32 bytes hold six 32-bit words at offsets 0 to 23 and one 64-bit count at offset 24 (6 *
    // 4 = 24). memcpy is used because a byte array carries no alignment guarantee for wider reads.
    uint32_t sf[6];
    uint64_t insns;
    std::memcpy(sf, span, sizeof sf);
    std::memcpy(&insns, span + 24, sizeof insns);
    std::string s = head(id);
    // Several reply keys differ from the record's field names: candidates prints as wanted,
    // empty_plans as refused, committed as passes and faults as aborted. Clients depend on the
    // keys, so renaming a field must leave the format text alone.
    addf(s,
         ",\"plans\":%llu,\"planned\":%llu,\"wanted\":%llu,\"refused\":%llu,\"passes\":%llu,\"aborted\":%llu,"
         "\"discarded\":%llu,\"watchdog\":%llu,\"vram_leaks\":%llu,\"nesting_repairs\":%llu,\"device_reads\":%llu,"
         "\"last_device_read\":\"0x%08X\",\"last_device_read_width\":%u,\"verify_checks\":%llu,"
         "\"verify_mismatch\":%llu,\"dropped\":{\"spu\":%llu,\"cd\":%llu,\"timer\":%llu,\"dma\":%llu,\"gpu\":%llu,"
         "\"other\":%llu}",
         ull(r.plans), ull(r.planned), ull(r.candidates), ull(r.empty_plans), ull(r.committed), ull(r.faults),
         ull(r.callback_failures), ull(r.watchdog_overruns), ull(r.refused_vram_writes), ull(r.unbalanced_aborts),
         ull(r.refused_device_reads), r.last_device_read, r.last_device_read_size, ull(r.verifications),
         ull(r.verify_mismatches), ull(r.dropped[0]), ull(r.dropped[1]), ull(r.dropped[2]), ull(r.dropped[3]),
         ull(r.dropped[4]), ull(r.dropped[5]));
    addf(s,
         ",\"last_pass_ms\":%.3f,\"avg_pass_ms\":%.3f,\"avg_begin_ms\":%.3f,\"avg_guest_ms\":%.3f,"
         "\"avg_end_ms\":%.3f,\"avg_restore_ms\":%.3f,\"guest_cycles_last\":%llu,\"disabled\":%d",
         r.last_ms, r.avg_ms, r.avg_prepare_ms, r.avg_run_ms, r.avg_end_ms, r.avg_restore_ms,
         ull(r.last_span_cycles), static_cast<int>(r.disabled));
    // The diag entries are not printed in index order: late_presents is diag[8] and stands between
    // diag[3] and diag[4], and cost_rewarms is diag[9] ahead of frame_images from diag[7]. Keep
    // format and arguments in step when inserting a field.
    addf(s,
         ",\"promotions\":%llu,\"pass_presents\":%llu,\"blended_presents\":%llu,\"expired\":%llu,"
         "\"late_presents\":%llu,\"unmatched_flips\":%llu,\"early_presents\":%llu,\"cost_us\":%llu,"
         "\"cost_rewarms\":%llu,\"frame_images\":%llu,\"journaled\":%llu,\"image_textures\":%llu,"
         "\"image_bytes\":%llu,\"status\":%u,\"backups_reused\":%llu",
         ull(diag[0]), ull(diag[1]), ull(diag[2]), ull(diag[3]), ull(diag[8]), ull(diag[4]), ull(diag[5]),
         ull(diag[6]), ull(diag[9]), ull(diag[7]), ull(gl_renderer_pass_journaled()),
         ull(images), ull(image_bytes), psx_mod_render_pass_status(),
         ull(gl_renderer_pass_backups_reused()));
    addf(s,
         ",\"pass_attempts\":%llu,\"argument_refused\":%llu,\"status_refused\":%llu,\"begin_refused\":%llu,"
         "\"checkpoint_refused\":%llu,\"spans\":%llu,\"span_failures\":%llu,\"local_views\":%llu,"
         "\"local_attempts\":%llu,\"local_status\":%u",
         ull(r.attempts), ull(r.argument_refusals), ull(r.status_refusals), ull(r.gl_begin_refusals),
         ull(r.checkpoint_failures), ull(r.spans), ull(r.span_failures), ull(r.local_commits),
         ull(r.local_requests), psx_mod_render_local_view_status());
    // The admission object is opened and closed within this one piece. Some keys again differ from
    // the fields: starved prints as zero_credit_refusals, available_ms as spare_ms and window_ms
    // as frame_ms.
    addf(s,
         ",\"admission\":{\"plans\":%llu,\"frame\":%llu,\"zero_credit_refusals\":%llu,\"idle_ms\":%.3f,"
         "\"present_ms\":%.3f,\"prior_pass_ms\":%.3f,\"present_reserve_ms\":%.3f,\"spare_ms\":%.3f,"
         "\"frame_ms\":%.3f,\"cost_ms\":%.3f,\"budget_ms\":%.3f,\"wanted\":%u,\"planned\":%u}",
         ull(plan.plans), ull(plan.frame), ull(plan.starved), plan.idle_ms, plan.present_ms, plan.pass_ms,
         plan.present_reserve_ms, plan.available_ms, plan.window_ms, plan.cost_ms, plan.budget_ms, plan.candidates,
         plan.planned);
    const render_pass::RenderPassAttempt& f = r.last_refusal;
    // The reason pointer doubles as the presence flag: null means that no refusal is recorded, and
    // last_failure is then a JSON null instead of an object full of zeros.
    if (f.reason) {
        const PassBeginDiag& g = f.gl;
        s += ",\"last_failure\":{\"reason\":\"" + escape(f.reason, 512) + "\"";
        // This piece stops after the key of the inner reason, with both the last_failure object
        // and its gl object still open.
        addf(s,
             ",\"attempt\":%llu,\"plan\":%llu,\"guest_cycle\":%llu,\"status\":%u,\"alpha_q16\":%u,\"struct_size\":%u,"
             "\"rect\":{\"x\":%u,\"y\":%u,\"w\":%u,\"h\":%u},\"gl\":{\"reason\":",
             ull(f.attempt), ull(f.plan_serial), ull(f.guest_cycle), f.status, f.argument, f.request_size, f.x, f.y,
             f.w, f.h);
        // The renderer's reason and stage may be null even when the outer reason is set, and they
        // print as empty strings then. The texts are appended directly, outside addf, so its
        // length limit does not cut them.
        s += "\"" + escape(g.reason ? g.reason : "", 512) + "\",\"resource\":\"" + escape(g.stage ? g.stage : "", 512) +
             "\"";
        // The two closing braces end the gl object and then last_failure. The status printed here
        // is the renderer's gl_code, not the attempt status printed before it.
        addf(s,
             ",\"status\":%u,\"active\":%d,\"open_gen\":%d,\"generation\":%d,\"valid\":%d,\"promoted\":%d,"
             "\"hr_scale\":%d,\"out_scale\":%d,\"source_path\":%d,\"wide\":%d,\"requested_w\":%d,\"requested_h\":%d,"
             "\"capture_w\":%d,\"capture_h\":%d,\"generation_rect\":{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d},"
             "\"fbo_status\":%u,\"gl_error_before\":%u,\"gl_error\":%u}}",
             g.gl_code, static_cast<int>(g.already_active), static_cast<int>(g.opens_generation),
             static_cast<int>(g.write_slot), static_cast<int>(g.slot_open), static_cast<int>(g.slot_sealed),
             static_cast<int>(g.hr_scale), static_cast<int>(g.out_scale), static_cast<int>(g.source_path),
             static_cast<int>(g.wide_capture), static_cast<int>(g.interp_w), static_cast<int>(g.interp_h),
             static_cast<int>(g.capture_w), static_cast<int>(g.capture_h), static_cast<int>(g.slot_rect[0]),
             static_cast<int>(g.slot_rect[1]), static_cast<int>(g.slot_rect[2]), static_cast<int>(g.slot_rect[3]),
             g.fbo_status, g.gl_error_before, g.gl_error_after);
    } else {
        s += ",\"last_failure\":null";
    }
    // The limit of 1151 is above what one addf call can carry, so the detail is appended directly.
    // text_of stops at the field's size if no terminator is found.
    s += ",\"last_abort_detail\":\"" + escape(text_of(r.abort_detail, sizeof r.abort_detail), 1151) + "\"";
    // Prints the six words copied from the span record in their stored order, followed by the
    // instruction count. The last brace closes the object that head opened, so new fields belong
    // before it.
    addf(s,
         ",\"span_fail\":{\"reason\":%u,\"pc\":\"0x%08X\",\"start\":\"0x%08X\",\"stop\":\"0x%08X\",\"ra\":\"0x%08X\","
         "\"after\":\"0x%08X\",\"insns\":%llu}}",
         sf[0], sf[1], sf[2], sf[3], sf[4], sf[5], ull(insns));
    debug_server_send_line(s.c_str());
}

// Arms a dump of the next count pass images, or passes 0 to the renderer for a count of zero or
// less. The path field is required in both cases, since dump_fields checks it first.
void cmd_render_pass_dump(int id, const char* line) {
    long long count;
    char path[400];
    if (!dump_fields(id, line, &count, path)) return;
    // Clamped before narrowing so that a large request cannot wrap: 5000000000 becomes 2147483647,
    // and -7 becomes -1.
    const int n = static_cast<int>(std::clamp<long long>(count, -1, 0x7FFFFFFF));
    std::string full;
    // The folder is looked up just for a positive count, so a dump can still be set to 0 when no
    // diagnostics folder exists.
    if (n > 0 && !resolved(id, path, &full)) return;
    // For n of 0 or -1 full is still empty, and the renderer gets an empty path with a count of 0.
    gl_renderer_pass_dump_arm(full.c_str(), n > 0 ? n : 0);
    // Reports the clamped request and not the value handed to the renderer: a count of -7 is
    // answered with -1 although 0 was passed on.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"count\":%d}", id, n);
}

// A missing field means on, and a nonzero value is reduced to 1, so {"on":5} answers with 1. The
// status is read after the switch, so the reply shows the state that results from it.
void cmd_render_pass_refuse(int id, const char* line) {
    const int on = json_get_int_or(line, "on", 1) != 0;
    gl_renderer_pass_force_refuse(on);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d,\"status\":%u}", id, on,
                          psx_mod_render_pass_status());
}

// add_openxr_stats writes the closing brace, so the string is complete when it returns.
void cmd_openxr_stats(int id, const char*) {
    std::string s = head(id);
    add_openxr_stats(s, openxr_stats());
    debug_server_send_line(s.c_str());
}

// Sends one JSON object in four parts: the opening fields, one part for each eye, and the closing
// brackets. A client has to join them before parsing.
void cmd_openxr_views(int id, const char*) {
    // One snapshot serves the four parts, so both eyes and the submitted pair ids come from the
    // same call.
    const PsxOpenXrStats x = openxr_stats();
    std::string s = head(id);
    addf(s,
         ",\"predicted_time\":%llu,\"submitted_pair_id\":%llu,\"submitted_guest_cycle\":%llu,"
         "\"submitted_predicted_time\":%llu,\"eyes\":[",
         ull(x.predicted_time), ull(x.submitted_pair_id), ull(x.submitted_guest_cycle),
         ull(x.submitted_predicted_time));
    debug_server_send_line(s.c_str());
    for (int e = 0; e < 2; ++e) {
        const PsxOpenXrEye& v = x.eyes[e];
        // The comma belongs to the second eye, which keeps the joined array valid: {eye 0},{eye
        // 1}.
        std::string t = e ? "," : "";
        addf(t,
             "{\"eye\":%d,\"position_m\":[%.6f,%.6f,%.6f],\"orientation_xyzw\":[%.6f,%.6f,%.6f,%.6f],"
             "\"fov_lrud\":[%.6f,%.6f,%.6f,%.6f],\"rotation_q12\":[%d,%d,%d,%d,%d,%d,%d,%d,%d],"
             "\"translation\":[%d,%d,%d],\"projection_q16\":[%d,%d,%d,%d]}",
             e, static_cast<double>(v.position_m[0]), static_cast<double>(v.position_m[1]),
             static_cast<double>(v.position_m[2]), static_cast<double>(v.orientation_xyzw[0]),
             static_cast<double>(v.orientation_xyzw[1]), static_cast<double>(v.orientation_xyzw[2]),
             static_cast<double>(v.orientation_xyzw[3]), static_cast<double>(v.fov_lrud[0]),
             static_cast<double>(v.fov_lrud[1]), static_cast<double>(v.fov_lrud[2]),
             static_cast<double>(v.fov_lrud[3]), v.rotation_q12[0], v.rotation_q12[1], v.rotation_q12[2],
             v.rotation_q12[3], v.rotation_q12[4], v.rotation_q12[5], v.rotation_q12[6], v.rotation_q12[7],
             v.rotation_q12[8], v.translation[0], v.translation[1], v.translation[2], v.projection_q16[0],
             v.projection_q16[1], v.projection_q16[2], v.projection_q16[3]);
        debug_server_send_line(t.c_str());
    }
    debug_server_send_line("]}");
}

// Applies the requested changes and answers with the full session stats. With neither field
// present it just reports.
void cmd_openxr_control(int id, const char* line) {
    long long v;
    // Recentering comes first and is not undone if the enable request below is then refused.
    if (json_get_int(line, "recenter", &v) && v != 0) psx_mod_openxr_recenter();
    // A negative value counts as no request; 0 turns the session off and a positive value turns it
    // on.
    if (json_get_int(line, "enable", &v) && v >= 0 && (!psx_mod_openxr_enable(v != 0)))
        return send_error(id, "OpenXR enable refused (not compiled or rendering)");
    cmd_openxr_stats(id, line);
}

// Prints the controller snapshot, with index 0 and 1 of each pair in stored order. p1_source is
// asked from the pad module in a separate call and is not part of that snapshot.
void cmd_openxr_input(int id, const char*) {
    PsxOpenXrInput in{};
    psx_openxr_input_snapshot(&in);
    const int p1 = mod_controller_source_present(0) ? 1 : 0;
    std::string s = head(id);
    addf(s,
         ",\"sequence\":%llu,\"synthetic\":%u,\"focused\":%u,\"active\":[%u,%u],\"stick\":[[%.6f,%.6f],[%.6f,%.6f]],"
         "\"trigger\":[%.6f,%.6f],\"squeeze\":[%.6f,%.6f],\"trigger_active\":[%u,%u],\"squeeze_active\":[%u,%u],"
         "\"buttons\":[%u,%u],\"buttons_active\":[%u,%u],\"p1_source\":%d}",
         ull(in.sequence), in.synthetic, in.focused, in.active[0], in.active[1], static_cast<double>(in.stick[0][0]),
         static_cast<double>(in.stick[0][1]), static_cast<double>(in.stick[1][0]),
         static_cast<double>(in.stick[1][1]), static_cast<double>(in.trigger[0]), static_cast<double>(in.trigger[1]),
         static_cast<double>(in.squeeze[0]), static_cast<double>(in.squeeze[1]), in.trigger_active[0],
         in.trigger_active[1], in.squeeze_active[0], in.squeeze_active[1], in.buttons[0], in.buttons[1],
         in.buttons_active[0], in.buttons_active[1], p1);
    debug_server_send_line(s.c_str());
}

// Prints the two poses of both hands with the origin they were reported with; a failed snapshot
// yields an error and no partial reply.
void cmd_openxr_hands(int id, const char*) {
    PsxOpenXrHands h{};
    // The record tells the callee its own size. The initialiser has just zeroed it, so the size
    // must be set between that and the call.
    h.size = sizeof h;
    if (!psx_openxr_hands(&h)) return send_error(id, "hand snapshot unavailable");
    std::string s = head(id);
    addf(s,
         ",\"sequence\":%llu,\"synthetic\":%u,\"focused\":%u,\"origin_valid\":%u,\"predicted_time\":%llu,"
         "\"age_ms\":%u,\"origin_position_m\":[%.9f,%.9f,%.9f],\"origin_orientation_xyzw\":[%.9f,%.9f,%.9f,%.9f],"
         "\"pose\":[",
         ull(h.sequence), h.synthetic, h.focused, h.origin_valid, ull(h.predicted_time),
         static_cast<uint32_t>(h.age_ms), static_cast<double>(h.origin_position_m[0]),
         static_cast<double>(h.origin_position_m[1]), static_cast<double>(h.origin_position_m[2]),
         static_cast<double>(h.origin_orientation_xyzw[0]), static_cast<double>(h.origin_orientation_xyzw[1]),
         static_cast<double>(h.origin_orientation_xyzw[2]), static_cast<double>(h.origin_orientation_xyzw[3]));
    // Builds a nested array, outer index hand and inner index pose: [[pose,pose],[pose,pose]].
    // Each level writes its comma ahead of the second element.
    for (int hand = 0; hand < 2; ++hand) {
        s += hand ? ",[" : "[";
        for (int k = 0; k < 2; ++k) {
            const PsxOpenXrHandPose& p = h.pose[hand][k];
            addf(s,
                 "%s{\"active\":%u,\"flags\":%u,\"position_m\":[%.9f,%.9f,%.9f],"
                 "\"orientation_xyzw\":[%.9f,%.9f,%.9f,%.9f]}",
                 k ? "," : "", p.active, p.flags, static_cast<double>(p.position_m[0]),
                 static_cast<double>(p.position_m[1]), static_cast<double>(p.position_m[2]),
                 static_cast<double>(p.orientation_xyzw[0]), static_cast<double>(p.orientation_xyzw[1]),
                 static_cast<double>(p.orientation_xyzw[2]), static_cast<double>(p.orientation_xyzw[3]));
        }
        s += "]";
    }
    // Closes the pose array and then the reply object.
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Builds the capture list first, then the fields around it, and sends a single line at the end. An
// overflow in the list can therefore still be answered with a plain error, as nothing has gone out
// yet.
void cmd_stereo_stats(int id, const char*) {
    StereoCaptureRecord caps[100] = {};
    // The clamp keeps the loop inside caps whatever count comes back: -1 becomes 0 and 250 becomes
    // 100.
    const int n = std::clamp(gl_renderer_stereo_capture_records(caps, 100), 0,
                             100);
    constexpr size_t kBuffer = 32768;
    std::string list = "[";
    for (int i = 0; i < n; ++i) {
        std::string rec;
        const StereoCaptureRecord& c = caps[i];
        addf(rec,
             "%s{\"pair_id\":%llu,\"guest_cycle\":%llu,\"width\":%u,\"height\":%u,\"left_eye\":0,\"right_eye\":1,"
             "\"view_offset\":[[%d,%d,%d],[%d,%d,%d]]}",
             i ? "," : "", ull(c.pair_id), ull(c.guest_cycle), c.width, c.height, c.view_offset[0][0],
             c.view_offset[0][1], c.view_offset[0][2], c.view_offset[1][0], c.view_offset[1][1], c.view_offset[1][2]);
        // Tested before the append: the list may reach 32766 characters, and the closing bracket
        // brings it to 32767, which with a terminator fills the 32768 limit. One record too many
        // fails the whole reply instead of shortening the list.
        if (list.size() + rec.size() > kBuffer - 2) return send_error(id, "capture metadata response overflow");
        list += rec;
    }
    list += "]";
    RenderStereoStats st{};
    render_stereo_get_stats(&st);
    StereoPublished pub{};
    gl_renderer_stereo_diag(&pub);
    std::string s = head(id);
    // Ends on the last_failure key, whose value is appended next as an escaped string.
    // last_pair_id is taken from last_request, so it names the latest request and need not be a
    // published pair.
    addf(s,
         ",\"attempts\":%llu,\"pairs\":%llu,\"refused\":%llu,\"failed\":%llu,\"shed\":%llu,\"status\":%u,"
         "\"last_pair_id\":%llu,\"last_guest_cycle\":%llu,\"eye_cycles\":[%llu,%llu],\"eye_hashes\":[\"%016llx\","
         "\"%016llx\"],\"eye_view\":[[%d,%d,%d],[%d,%d,%d]],\"last_eye\":%d,\"last_failure\":",
         ull(st.requests), ull(st.published), ull(st.refused), ull(st.failed), ull(st.skipped),
         psx_mod_render_stereo_status(), ull(st.last_request),
         ull(st.last_cycle), ull(st.eye_cycle[0]), ull(st.eye_cycle[1]), ull(st.eye_hash[0]),
         ull(st.eye_hash[1]), st.eye_view[0][0], st.eye_view[0][1], st.eye_view[0][2], st.eye_view[1][0],
         st.eye_view[1][1], st.eye_view[1][2], st.current_eye);
    s += "\"" + escape(st.reason ? st.reason : "", 512) + "\"";
    // The failed attempt has its own request, eye and reason fields, apart from the general reason
    // printed before it.
    addf(s, ",\"last_failed_attempt\":%llu,\"last_failed_eye\":%d,\"last_failed_reason\":", ull(st.fail_request),
         st.fail_eye);
    s += "\"" + escape(st.fail_reason ? st.fail_reason : "", 512) + "\"";
    // retained_pair_id comes from the failure record, while the published object comes from the
    // renderer's own snapshot, so the two ids need not match. The piece ends on the captures key.
    addf(s,
         ",\"retained_pair_id\":%llu,\"last_pair_ms\":%.3f,\"avg_pair_ms\":%.3f,\"published\":{\"valid\":%u,"
         "\"pair_id\":%llu,\"guest_cycle\":%llu,\"width\":%u,\"height\":%u,\"staged_mask\":%u,\"mode\":%u,"
         "\"presents\":%llu},\"captures\":",
         ull(st.fail_last_published), st.last_ms, st.avg_ms, pub.valid, ull(pub.pair_id), ull(pub.guest_cycle),
         pub.width, pub.height, pub.staged_mask, pub.mode, ull(pub.presents));
    s += list + "}";
    debug_server_send_line(s.c_str());
}

// Arms a dump of stereo pairs. The ok reply means that it was armed, not that files exist yet.
void cmd_stereo_dump(int id, const char* line) {
    long long count;
    char path[400];
    if (!dump_fields(id, line, &count, path)) return;
    // Out-of-range counts are refused here, where the render pass dump clamps them. The path is
    // checked earlier, so a request wrong in both ways reports the path. The range also makes the
    // later cast to int lossless.
    if (count < 1 || count > 100) return send_error(id, "count must be 1..100");
    std::string full;
    if (!resolved(id, path, &full)) return;
    gl_renderer_stereo_dump_arm(full.c_str(), static_cast<int>(count));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"count\":%lld}", id, count);
}
