#pragma once
// The process environment.

#include <optional>
#include <string>

// Value of the variable, or nothing when it is not set (an empty value is a set variable).
std::optional<std::string> platform_env_get(const char* name);

// Sets the variable, replacing any earlier value; false for a bad name (empty, null or with '=').
bool platform_env_set(const char* name, const char* value);

// Removes the variable (nothing to do when it is not set); false for a bad name.
bool platform_env_unset(const char* name);
