// A loadable module that exports something, but not the window module's entry point.
extern "C" int wingline_module_without_entry() { return 0; }
