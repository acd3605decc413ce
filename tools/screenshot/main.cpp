// quorlan-screenshot FILE.png [X Y WIDTH HEIGHT]: saves what the X display shows, or the given
// part of it, for the README's pictures.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <array>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 6) {
        std::fputs("usage: quorlan-screenshot FILE.png [X Y WIDTH HEIGHT]\n", stderr);
        return 2;
    }
    // The whole display unless a part is given: -1 for the width and height means "to the edge".
    std::array<int, 4> part{0, 0, -1, -1};
    for (int index = 0; argc == 6 && index < 4; ++index)
        part[static_cast<std::size_t>(index)] = std::atoi(argv[2 + index]);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0, part[0], part[1], part[2], part[3])
                        .save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "quorlan-screenshot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
