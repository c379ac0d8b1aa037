// A library that is no plug-in: it exports a function, but neither entry point.
extern "C" int TavroFakeExport() { return 1; }
