// A library for the loader tests: one export with a known answer.
extern "C" __attribute__((visibility("default"))) int SampleAnswer() { return 42; }
