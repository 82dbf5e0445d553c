// vorlith-icon SIZE OUT.png: writes the application icon, drawn by the program's own code, as a
// SIZE x SIZE PNG for the desktop's icon theme.

#include <charconv>
#include <cstdio>
#include <string_view>

#include <QImage>
#include <QString>

#include "ui/app/resources.h"

int main(int argc, char** argv) {
    int size = 0;
    if (argc == 3) {
        const std::string_view text = argv[1];
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (status != std::errc() || end != text.data() + text.size()) {
            size = 0;
        }
    }
    if (size < 1 || size > 1024) {
        std::fputs("usage: vorlith-icon SIZE OUT.png (SIZE from 1 to 1024)\n", stderr);
        return 2;
    }
    if (!vorlith::ApplicationIconImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "vorlith-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
