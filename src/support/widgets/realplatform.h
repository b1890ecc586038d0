#pragma once

// Installs the real implementations of the five platform seams, made once and kept for the
// program's life (children of the application object, which must exist).
void installRealPlatform();
