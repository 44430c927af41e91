// Preloaded into the sanitized processes that open an OpenGL context (the
// device suites and the real program): a library once loaded stays loaded
// until the process exits. Mesa keeps what it allocates in its own globals
// and is unloaded when SDL closes the last GL window; the leak checker reads
// only the globals of libraries still loaded, so without this it counts all
// that Mesa still held as leaked. With it, what the checker reports is lost
// for good.

extern "C" int dlclose(void*) noexcept
{
    return 0;
}
