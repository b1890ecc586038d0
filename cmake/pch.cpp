// The library that builds the shared precompiled headers has nothing of its own to compile.
