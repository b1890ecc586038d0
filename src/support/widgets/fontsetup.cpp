#include "support/widgets/fontsetup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontSetUpAhead::FontSetUpAhead() {
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: Qt sets fontconfig up itself when it first needs a font.
    }
}

FontSetUpAhead::~FontSetUpAhead() {
    finish();
}

void FontSetUpAhead::finish() {
    if (m_thread.joinable())
        m_thread.join();
}
