/*
 * Checks how the framed avatar, the avatar plate and the profile banner turn a key, a frame and a
 * size into layers, textures and shader parameters. Before each test, init() installs two picture
 * look-ups that answer with plain colours and log every request in _asked, so a test can tell both
 * which picture was chosen and in what order the sources were tried. The tests then build a
 * widget, call its show or bind method and read the result from its named child panels, its
 * metrics record or its material. Only the last banner test judges painted pixels, through a
 * Viewport.
 */
#include <QtTest>

#include <QPainter>

#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/Viewport.h"
#include "foundation/uikit/AvatarFrame.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/ProfileBanner.h"
#include "foundation/uikit/UiTokens.h"

namespace {

// Pictures that tell the look-ups apart: one colour per (team, type) asked.
QPixmap swatch(const QColor& c) {
  // The picture has one colour throughout, so the tests can identify it by its pixel (0, 0) alone.
  QPixmap p(8, 8);
  p.fill(c);
  return p;
}

}  // namespace

// The framed avatar, the match screen's avatar plate and the profile banner.
class TestAvatarBanner : public QObject {
  Q_OBJECT

  // What the art look-ups were asked, in order.
  QStringList _asked;

  // Layers are found by their node name, so renaming a child such as "Well" or "Ring" inside a
  // widget breaks the tests that ask for it.
  static Panel* panel(Control* c, const QString& name) { return c->find_as<Panel>(name); }

private slots:
  // Qt Test calls this before every test function and data row, so no test sees requests logged by
  // another. The art source is static and its closures hold `this`, so it must not be asked once
  // the test object is gone.
  void init() {
    _asked.clear();
    // Portraits only for the dragon; catalogue pictures for all but the dragon and "ghost".
    FramedAvatar::set_art_source({[this](const QString& team, const QString& type) {
                                    // Logged before the answer is chosen, so look-ups that find
                                    // nothing appear in _asked too.
                                    _asked << "portrait:" + team + ":" + type;
                                    // Any team but "red" gets blue. A null pixmap means "no
                                    // portrait" and sends the caller on to the card look-up.
                                    return type == "dragon" ? swatch(team == "red" ? Qt::red : Qt::blue) : QPixmap();
                                  },
                                  [this](const QString& type) {
                                    _asked << "card:" + type;
                                    if (type == "dragon" || type == "ghost") return QPixmap();
                                    // The knight has a grey of its own, so the last fallback can
                                    // be told from an ordinary card picture, which is green.
                                    return swatch(type == "knight" ? Qt::gray : Qt::green);
                                  }});
  }

  void frame_table() {
    QCOMPARE(FramedAvatar::ORDER, (QStringList{"steel", "gold", "amethyst", "emerald"}));
    // An invalid QVariant, meaning no frame was chosen, resolves to steel just as an unknown id
    // does.
    QCOMPARE(FramedAvatar::resolve_frame(QVariant()), QString("steel"));
    QCOMPARE(FramedAvatar::resolve_frame("amethyst"), QString("amethyst"));
    // A frame outside the table is steel in every respect.
    QCOMPARE(FramedAvatar::resolve_frame("ruby"), QString("steel"));
    QCOMPARE(FramedAvatar::frame_name("ruby"), QString("Steel"));
    QVERIFY(!FramedAvatar::is_paid("ruby"));
    QCOMPARE(FramedAvatar::card_edge("ruby"), UiTokens::GAME_CARD_EDGE);
    QVERIFY(FramedAvatar::is_paid("emerald"));
    // The edge of the gold card is the frame's own colour at 75 % opacity, while the steel edge
    // checked above is a token of its own.
    QColor gold = UiTokens::FRAME_GOLD;
    gold.setAlphaF(0.75);
    QCOMPARE(FramedAvatar::card_edge("gold"), gold);
  }

  // In both rows portrait_radius is radius less padding (15 - 6 = 9 and 6 - 2 = 4), drop_y is a
  // twentieth of the side and hard_y a fortieth.
  void metrics_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QVariantList>("expected");  // the nine metrics in their documented order
    QTest::newRow("150") << 150 << QVariantList{3, 6, 15, 9, 3, 18, 7.5, 15, 3.75};
    // The thin lines do not shrink in proportion: 60 is two fifths of 150, which would turn a
    // border of 3 into 1.2, but 2 is expected for border and ring.
    QTest::newRow("60") << 60 << QVariantList{2, 2, 6, 4, 2, 7, 3.0, 6, 1.5};
  }
  void metrics() {
    QFETCH(int, side);
    QFETCH(QVariantList, expected);
    FramedAvatar avatar;
    avatar.set_side(side);
    QCOMPARE(avatar.size(), QSizeF(side, side));
    // Paired with `expected` by index, so the order here must match the lists in metrics_data().
    // qFuzzyCompare works on relative difference and does not suit comparisons with 0; none of the
    // expected metrics is 0.
    const QStringList keys = {"border", "padding", "radius",    "portrait_radius", "ring",
                              "glow",   "drop_y",  "drop_blur", "hard_y"};
    const QVariantMap m = avatar.metrics().record();
    for (int i = 0; i < keys.size(); ++i)
      QVERIFY2(qFuzzyCompare(m.value(keys[i]).toDouble(), expected[i].toDouble()), qPrintable(keys[i]));
  }

  // The plate does not scale as FramedAvatar does. At side 60 it keeps padding 4, radius 12 and
  // drop 8, where the framed avatar has 2, 6 and 3.
  void the_plate_keeps_its_metrics_at_any_side() {
    AvatarFrame plate;
    QCOMPARE(plate.side(), AvatarFrame::SIZE);
    QCOMPARE(plate.team(), QString("blue"));
    plate.set_side(60);
    const QVariantMap m = plate.metrics().record();
    QCOMPARE(m.value("padding").toInt(), 4);
    QCOMPARE(m.value("radius").toInt(), 12);
    QCOMPARE(m.value("drop_y").toDouble(), 8.0);
    // The layers are painted with the plate's own numbers: a 3 px border and 4 px padding.
    QCOMPARE(panel(&plate, "Well")->rect_in_parent().topLeft(), QPointF(7, 7));
  }

  // The expected numbers belong to the default side of 150: the ring expands by 3 and the drop is
  // shifted by 7.5, as in the first row of metrics_data().
  void a_paid_frame_glows_on_a_ring_and_drop() {
    FramedAvatar avatar;
    avatar.show_avatar("mage", "gold");
    QVERIFY(!panel(&avatar, "Hard")->isVisible());
    const StyleBox ring = panel(&avatar, "Ring")->style();
    QVERIFY(panel(&avatar, "Ring")->isVisible());
    QCOMPARE(ring.expand[0], 3.0);
    QCOMPARE(ring.bg_color, UiTokens::FRAME_RING);
    const StyleBox glow = panel(&avatar, "Glow")->style();
    // Half of the glow metric: 18 at side 150 gives a shadow size of 9.
    QCOMPARE(glow.shadow_size, 9.0);
    QCOMPARE(glow.shadow_color.rgb(), UiTokens::FRAME_GOLD.rgb());
    // The colour was compared through rgb(), which leaves alpha out, so opacity is checked apart.
    // The tolerance is there because QColor stores alpha as an integer and 0.55 does not come back
    // exactly.
    QVERIFY(qAbs(glow.shadow_color.alphaF() - 0.55) < 0.01);
    const StyleBox drop = panel(&avatar, "Drop")->style();
    // Half of the drop_blur of 15 would be 7.5; the whole number 8 is expected.
    QCOMPARE(drop.shadow_size, 8.0);
    QCOMPARE(drop.shadow_offset, QPointF(0, 7.5));
    QCOMPARE(panel(&avatar, "Face")->style().bg_color, UiTokens::FRAME_GOLD);
  }

  // An empty avatar key and an invalid frame must fall back to the knight in steel. The free frame
  // shows only the Hard layer, the reverse of a paid one.
  void the_free_frame_stands_on_a_hard_shadow() {
    FramedAvatar avatar;
    avatar.show_avatar("", QVariant());
    QCOMPARE(avatar.avatar(), QString("knight"));
    QCOMPARE(avatar.frame_id(), QString("steel"));
    Panel* hard = panel(&avatar, "Hard");
    QVERIFY(hard->isVisible());
    // The shadow has the avatar's full size and is only moved down by hard_y, which is 3.75 at
    // side 150.
    QCOMPARE(hard->rect_in_parent(), QRectF(0, 3.75, 150, 150));
    QVERIFY(!panel(&avatar, "Ring")->isVisible());
    QVERIFY(!panel(&avatar, "Glow")->isVisible());
    QVERIFY(!panel(&avatar, "Drop")->isVisible());
    // No team: the plain well.
    QCOMPARE(panel(&avatar, "Well")->style().bg_color, UiTokens::AVATAR_WELL);
    avatar.show_avatar("knight", "steel", "red");
    QCOMPARE(panel(&avatar, "Well")->style().bg_color, UiTokens::team_color("red", "av_bg"));
  }

  void portraits_fall_back_to_the_card_art_then_the_knight() {
    // The side's portrait first; blue when no team is given.
    QCOMPARE(FramedAvatar::avatar_texture("red", "dragon").toImage().pixelColor(0, 0), QColor(Qt::red));
    // The empty team is turned into "blue" before the look-up is asked, as the second logged
    // request shows.
    QCOMPARE(FramedAvatar::avatar_texture("", "dragon").toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(_asked.mid(0, 2), (QStringList{"portrait:red:dragon", "portrait:blue:dragon"}));
    // No portrait: the catalogue picture of the key.
    QCOMPARE(FramedAvatar::avatar_texture("blue", "archer").toImage().pixelColor(0, 0), QColor(Qt::green));
    // Neither: the knight's catalogue picture.
    _asked.clear();
    QCOMPARE(FramedAvatar::avatar_texture("blue", "ghost").toImage().pixelColor(0, 0), QColor(Qt::gray));
    // The last step goes straight to the knight's card: no portrait of the knight is requested,
    // even though a team was given.
    QCOMPARE(_asked, (QStringList{"portrait:blue:ghost", "card:ghost", "card:knight"}));
  }

  void the_portrait_covers_the_well_mirrored_when_asked() {
    AvatarFrame plate;
    plate.bind("red", "dragon", "emerald", "Oskar", true);
    QCOMPARE(plate.toolTip(), QString("Oskar"));
    auto* portrait = plate.find_as<TextureRect>("Well/Portrait");
    QVERIFY(portrait);
    QVERIFY(portrait->flip_h());
    QVERIFY(portrait->nearest());
    QCOMPARE(portrait->stretch_mode(), TextureRect::STRETCH_KEEP_ASPECT_COVERED);
    QCOMPARE(portrait->texture().toImage().pixelColor(0, 0), QColor(Qt::red));
    // A picture that keeps its aspect and covers its box can stick out on one axis, so the well
    // has to cut it off.
    QVERIFY(plate.find_as<Panel>("Well")->clip_contents());
    QVERIFY(plate.flipped());
  }

  void the_plate_passes_the_pointer_once_in_the_tree() {
    Viewport view;
    auto* plate = new AvatarFrame(view.root());
    QCOMPARE(plate->mouse_filter(), Control::MOUSE_FILTER_PASS);
    // The inner layers ignore the pointer, so that the plate itself receives it.
    QCOMPARE(plate->find_as<Panel>("Face")->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    FramedAvatar plain;
    QCOMPARE(plain.mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  }

  void banner_table() {
    QCOMPARE(ProfileBanner::ORDER, (QStringList{"night", "battlefield", "gilded", "twilight", "grove"}));
    QCOMPARE(ProfileBanner::resolve_banner(QVariant()), QString("none"));
    QCOMPARE(ProfileBanner::resolve_banner("night"), QString("night"));
    // Unlike frames, an unknown banner does not become the first entry of the table but "none",
    // which is not listed in ORDER.
    QCOMPARE(ProfileBanner::resolve_banner("crimson"), QString("none"));
    QCOMPARE(ProfileBanner::banner_name("crimson"), QString("No banner"));
    QCOMPARE(ProfileBanner::banner_name("twilight"), QString("Twilight"));
  }

  void a_banner_feeds_its_material() {
    ProfileBanner banner;
    QVERIFY(banner.is_none());
    QVERIFY(!banner.find_as<Control>("Fill")->isVisible());
    banner.show_banner("battlefield");
    // Held by reference and read again after later show_banner(), set_radius() and set_size()
    // calls, so the banner must go on updating this same material and not replace it.
    const ShaderMaterial& m = banner.material();
    QCOMPARE(m.shader(), QString("shaders/profile_banner"));
    QCOMPARE(m.shader_parameter("rect_size").toSizeF(), QSizeF(240, 105));
    QCOMPARE(m.shader_parameter("art_alpha").toDouble(), 1.0);
    QCOMPARE(m.shader_parameter("luminosity").toBool(), false);
    QCOMPARE(m.shader_parameter("art_pos").toPointF(), QPointF(0.3, 0.4));
    QVERIFY(!m.shader_parameter("art_size").toSizeF().isEmpty());
    banner.show_banner("gilded");
    QCOMPARE(m.shader_parameter("top").value<QColor>(), UiTokens::BANNER_GILDED_TOP);
    QCOMPARE(m.shader_parameter("bottom").value<QColor>(), UiTokens::BANNER_GILDED_BOTTOM);
    QCOMPARE(m.shader_parameter("luminosity").toBool(), true);
    banner.set_radius(12, false);
    QCOMPARE(m.shader_parameter("radius").toDouble(), 12.0);
    QCOMPARE(m.shader_parameter("round_bottom").toBool(), false);
    // Owners that want a smaller strip give it their own minimum first.
    banner.set_custom_minimum_size({183, 85});
    banner.set_size({183, 85});
    // The size reaches the shader on a plain resize, without another show_banner().
    QCOMPARE(m.shader_parameter("rect_size").toSizeF(), QSizeF(183, 85));
  }

  // The strip is 240 by 105 at (10, 10), so it ends at (250, 115) on the canvas. The samples at x
  // 130 lie on its middle line, about two pixels inside the top and bottom edges.
  void a_banner_paints_its_colours_and_no_banner_its_outline() {
    Viewport view;
    view.set_canvas_size({260, 120});
    view.set_clear_color(Qt::black);
    auto* banner = new ProfileBanner(view.root());
    banner->set_position({10, 10});
    banner->show_banner("grove");
    QImage shot = view.grab_image();
    // Top and bottom of the strip take the two grove colours, softened by the board picture.
    const QColor top = shot.pixelColor(130, 12), bottom = shot.pixelColor(130, 113);
    QVERIFY2(top.green() > bottom.green() + 60, qPrintable(top.name() + " " + bottom.name()));
    // No banner draws nothing, unless the picker asks for its dashed outline.
    banner->show_banner("none");
    QVERIFY(!banner->find_as<Control>("Fill")->isVisible());
    shot = view.grab_image();
    // This point lies inside the strip, so black, the clear colour, shows that nothing was painted
    // there.
    QCOMPARE(shot.pixelColor(12, 60), QColor(Qt::black));
    banner->set_dashed_none(true);
    shot = view.grab_image();
    int inked = 0;
    // Walks the 105 pixels of the column just inside the left edge and adds 1 for each that is not
    // black. A solid line would count close to 105, beyond the limit of 80, and a missing one 0.
    for (int y = 10; y < 115; ++y) inked += shot.pixelColor(11, y) != QColor(Qt::black);
    // Dashes: ink on roughly half of the left side, not all of it.
    QVERIFY2(inked > 30 && inked < 80, qPrintable(QString::number(inked)));
  }
};

QTEST_MAIN(TestAvatarBanner)
#include "test_avatar_banner.moc"
