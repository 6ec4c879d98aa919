// Stamps the end of the host frame for the host frame's runtime performance
// measurement.
#pragma once

class RuntimePerfFrameScope {
public:
    RuntimePerfFrameScope() = default;
    ~RuntimePerfFrameScope();
    RuntimePerfFrameScope(const RuntimePerfFrameScope&) = delete;
    RuntimePerfFrameScope& operator=(const RuntimePerfFrameScope&) = delete;
};
