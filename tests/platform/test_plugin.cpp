// Loaded at run time by the shared-library test.

extern "C" int platform_test_plugin_answer(int value) { return value * 2 + 1; }

extern "C" const char platform_test_plugin_name[] = "test plugin";
