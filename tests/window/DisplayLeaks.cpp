// The display, font and GL libraries keep a few allocations until the process ends, which a sanitizer
// build would report as leaks of ours; only theirs are left out, every allocation of our own is checked.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libXext\n"
           "leak:libXi\n"
           "leak:libXrandr\n"
           "leak:libXcursor\n"
           "leak:libSDL2\n"
           "leak:libSDL2_ttf\n"
           "leak:libfreetype\n"
           "leak:libfontconfig\n"
           "leak:libharfbuzz\n"
           "leak:libdbus\n"
           "leak:libGLX\n"
           "leak:libGL\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libasound\n"
           "leak:libpulse\n";
}
