#include "Manifest.h"

#include "PortraitArt.h"
#include "UiArt.h"

std::vector<ArtEntry> Manifest::pictures() {
  std::vector<ArtEntry> all;
  auto add = [&](const QString& path, int w, int h, std::function<QImage()> draw) -> ArtEntry& {
    all.push_back({path, w, h, std::move(draw), {}, {}, {-1, -1}});
    return all.back();
  };
  const QRect avatar_region(20, 27, 201, 188);

  // Ribbons: source height 128, end caps 128 wide on each side, one 128-wide middle
  // tile between them that the ribbon repeats under its text.
  add("assets/ui/modals/ribbon.png", 384, 128, [] { return UiArt::ribbon("teal"); }).slices = {128, 0, 128, 0};
  add("assets/ui/modals/ribbon_red.png", 384, 128, [] { return UiArt::ribbon("red"); }).slices = {128, 0, 128, 0};
  // Parchment sheets, sliced left 192, top 64, right 192, bottom 128 (192 with tails);
  // the 128 x 64 middle tiles both ways.
  add("assets/ui/modals/panel.png", 512, 256, [] { return UiArt::panel(false); }).slices = {192, 64, 192, 128};
  add("assets/ui/modals/panel_tails.png", 512, 320, [] { return UiArt::panel(true); }).slices = {192, 64, 192, 192};
  // Cursors, 64 x 64, each tip or middle on its hotspot: arrow (22, 17), pointing
  // hand (23, 17), forbidden (31.5, 30.5), target cross (31, 31).
  add("assets/ui/cursors/arrow.png", 64, 64, [] { return UiArt::cursor_arrow(); }).hotspot = {22, 17};
  add("assets/ui/cursors/pointer.png", 64, 64, [] { return UiArt::cursor_pointer(); }).hotspot = {23, 17};
  add("assets/ui/cursors/forbidden.png", 64, 64, [] { return UiArt::cursor_forbidden(); }).hotspot = {31.5, 30.5};
  add("assets/ui/cursors/target.png", 64, 64, [] { return UiArt::cursor_target(); }).hotspot = {31, 31};
  // The crest: clear corners, opaque body (the menu button hits where alpha >= 0.5).
  add("assets/ui/duneholme-crest.png", 128, 144, [] { return UiArt::crest(); });
  // Board picture behind profile banners (240 x 105 strips) and the credits page.
  add("assets/ui/banner_board.png", 480, 210, [] { return UiArt::banner_board(); });
  // Game-over emblems: victory drawn 300 x 300, defeat 380 wide at its own aspect.
  add("assets/ui/modals/swords_crossed.png", 300, 300, [] { return UiArt::swords_crossed(); });
  add("assets/ui/modals/sword_broken.png", 380, 200, [] { return UiArt::sword_broken(); });
  // Hero cards of the modes drawer, covered into a card about 4:1.
  add("assets/ui/heroes/hero_skirmish.png", 320, 80, [] { return UiArt::hero_skirmish(); });
  add("assets/ui/heroes/hero_tutorial.png", 320, 80, [] { return UiArt::hero_tutorial(); });

  // Portraits: the interface cuts x 20, y 27, 201 x 188 out of each and expects the
  // figure inside that region; red figures are mirrored by the interface itself.
  for (const QString team : {"blue", "red"}) {
    for (const QString type : {"dragon", "mage", "bluff"})
      add(QString("assets/duneholme/avatars/%1_%2.png").arg(type, team), 256, 256, [type, team] {
        return PortraitArt::avatar(type, team);
      }).region = avatar_region;
    const std::pair<const char*, const char*> pack[] = {
        {"warrior", "knight"}, {"lancer", "militia"}, {"archer", "archer"}};
    for (const auto& [sheet, type] : pack)
      add(QString("assets/tiny-swords/avatars/%1_%2.png").arg(team, sheet), 256, 256, [type = QString(type), team] {
        return PortraitArt::avatar(type, team);
      }).region = avatar_region;
  }
  // Catalogue card pictures (no dragon), shown covered or fitted in squares.
  for (const QString type : {"archer", "knight", "mage", "militia", "bluff"})
    add(QString("assets/cards/%1.png").arg(type), 256, 256, [type] { return PortraitArt::card(type); });
  // Catalogue structure pictures, fitted whole in the hover portrait.
  for (const QString kind : {"castle", "tower"})
    add(QString("assets/structures/%1.jpg").arg(kind), 256, 256, [kind] { return PortraitArt::structure(kind); });
  return all;
}
