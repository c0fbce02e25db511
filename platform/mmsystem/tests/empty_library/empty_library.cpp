// A shared library with none of the functions the platform looks for: put in a sound
// library's place (a link named by its soname, found first through LD_LIBRARY_PATH), it
// opens but lacks everything, as a machine without that library.
extern "C" int zq_empty_library_marker() { return 0; }
