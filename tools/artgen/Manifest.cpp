#include "Manifest.h"

#include "UiArt.h"

std::vector<ArtPiece> Manifest::pictures()
{
    std::vector<ArtPiece> all;
    auto add = [&](const QString& path, int w, int h, std::function<QImage()> draw) {
        all.push_back({path, w, h, std::move(draw)});
    };

    // Ribbons: source height 128, end caps 128 wide on each side, one 128-wide middle
    // tile between them that the ribbon repeats under its text.
    add("assets/ui/modals/ribbon.png", 384, 128, [] { return UiArt::ribbon("teal"); });
    add("assets/ui/modals/ribbon_red.png", 384, 128, [] { return UiArt::ribbon("red"); });
    // Parchment sheets, sliced left 192, top 64, right 192, bottom 128 (192 with tails);
    // the 128 x 64 middle tiles both ways.
    add("assets/ui/modals/panel.png", 512, 256, [] { return UiArt::panel(false); });
    add("assets/ui/modals/panel_tails.png", 512, 320, [] { return UiArt::panel(true); });
    return all;
}
