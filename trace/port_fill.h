// What the subsystems' fillings of the machine core's ports and of the host
// view share.
#pragma once

// Fills one entry, unless a test's double filled it first.
template <typename Fn>
inline void port_fill(Fn*& entry, Fn* fn) {
    if (!entry) entry = fn;
}
