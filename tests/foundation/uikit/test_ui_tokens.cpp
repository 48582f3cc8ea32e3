/*
 * Pins down what UiTokens hands out: colours, style boxes, fonts, text cutting, the phone rule and
 * the shared spent material. A function whose name ends in _data fills a table, and Qt Test runs
 * its namesake once for each row, with QFETCH reading the columns. UiTokens keeps process-wide
 * state, so the tests that switch on the mobile override or the symbol fallback switch it off
 * again at their end. QTEST_MAIN supplies the GUI application that fonts and pixmaps need.
 */
#include <QtTest>

#include "core/LaunchArgs.h"
#include "engine/Effects.h"
#include "engine/ShaderMaterial.h"
#include "foundation/uikit/UiTokens.h"

// Design tokens and the rules that need no settings store and no controls.
class TestUiTokens : public QObject {
  Q_OBJECT

private slots:
  void team_color_data() {
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("color");
    QTest::newRow("blue c") << "blue"
                            << "c" << QColor("#5aa6ec");
    QTest::newRow("red dark") << "red"
                              << "dark" << QColor("#8a2f28");
    QTest::newRow("red av_bg") << "red"
                               << "av_bg" << QColor("#30141a");
    // The palette falls back to blue for a team it does not know, so green with key c gives the
    // same #5aa6ec as the first row.
    QTest::newRow("other team reads blue") << "green"
                                           << "c" << QColor("#5aa6ec");
    QTest::newRow("unknown key gives TEXT") << "red"
                                            << "nope" << QColor("#e8ecf7");
  }
  void team_color() {
    QFETCH(QString, team);
    QFETCH(QString, key);
    QFETCH(QColor, color);
    QCOMPARE(UiTokens::team_color(team, key), color);
  }

  void named_colours_data() {
    QTest::addColumn<QColor>("token");
    QTest::addColumn<QString>("rgb");
    QTest::addColumn<double>("alpha");
    QTest::newRow("BG_PAGE") << UiTokens::BG_PAGE << "#0e1326" << 1.0;
    QTest::newRow("TILE_BG") << UiTokens::TILE_BG << "#141b36" << 0.95;
    QTest::newRow("GAME_CARD_BG") << UiTokens::GAME_CARD_BG << "#141b36" << 0.97;
    QTest::newRow("GAME_CARD_EDGE") << UiTokens::GAME_CARD_EDGE << "#2a3558" << 1.0;
    QTest::newRow("GAME_CARD_HOVER") << UiTokens::GAME_CARD_HOVER << "#8a9ac8" << 1.0;
    QTest::newRow("HOST_CARD_BG") << UiTokens::HOST_CARD_BG << "#141b36" << 0.6;
    QTest::newRow("NEWS_LIST_BG") << UiTokens::NEWS_LIST_BG << "#10162d" << 1.0;
    QTest::newRow("NEWS_TAG_UPDATE_BG") << UiTokens::NEWS_TAG_UPDATE_BG << "#8cc4f5" << 0.14;
    QTest::newRow("NEWS_TAG_NEWS_BG") << UiTokens::NEWS_TAG_NEWS_BG << "#7fe0a0" << 0.14;
    QTest::newRow("CREDITS_STORE_TAG_BG") << UiTokens::CREDITS_STORE_TAG_BG << "#8cc4f5" << 0.12;
    QTest::newRow("CREDITS_STORE_TAG_EDGE") << UiTokens::CREDITS_STORE_TAG_EDGE << "#8cc4f5" << 0.4;
    QTest::newRow("CREDITS_CELL_BG") << UiTokens::CREDITS_CELL_BG << "#141b36" << 0.9;
    QTest::newRow("CREDITS_FOLD_BG") << UiTokens::CREDITS_FOLD_BG << "#0b1020" << 0.7;
  }
  void named_colours() {
    QFETCH(QColor, token);
    QFETCH(QString, rgb);
    QFETCH(double, alpha);
    QCOMPARE(token.name(QColor::HexRgb), rgb);
    // QColor::name with HexRgb leaves alpha out, hence this second check. alpha() runs from 0 to
    // 255, so the fraction is scaled and rounded: 0.95 gives 242.25 and so 242, 0.14 gives 35.7
    // and so 36.
    QCOMPARE(token.alpha(), qRound(alpha * 255));
  }

  void unavailable_entry_alphas() {
    QCOMPARE(UiTokens::QUICK_OFF_ALPHA, 0.45);
    QCOMPARE(UiTokens::RANKED_OFF_ALPHA, 0.5);
  }

  void defaults_without_a_store() {
    QVERIFY(!UiTokens::store());
    QCOMPARE(UiTokens::text_size_pct(), 100);
    QCOMPARE(UiTokens::font_px(17), 17);
    QCOMPARE(UiTokens::anim_scale(), 1.0);
    QCOMPARE(UiTokens::hover_card_ms(), 400);
    QCOMPARE(UiTokens::hover_chip_ms(), 250);
    // 42 differs from the 100 that text_size_pct() falls back to, so it can only be the caller's
    // own fallback coming back.
    QCOMPARE(UiTokens::setting("text_size", 42).toInt(), 42);
  }

  void packaged_faces_load() {
    QCOMPARE(UiTokens::family_of(UiTokens::FONT_BODY), QStringLiteral("Barlow"));
    QVERIFY(!UiTokens::family_of(UiTokens::FONT_DISPLAY).isEmpty());
    QVERIFY(!UiTokens::family_of(UiTokens::FONT_NUMBER).isEmpty());
    QVERIFY(!UiTokens::family_of(UiTokens::FONT_SYMBOLS).isEmpty());
  }

  void focus_ring_reaches_past_the_control() {
    const StyleBox s = UiTokens::focus_ring_style(8);
    // The ring sits 5 px outside the control, and its corner grows by the same amount, 8 + 5 = 13,
    // so the curve stays parallel to the control's own. The undrawn centre leaves the control
    // visible inside it.
    QCOMPARE(s.radius[0], 13.0);
    QVERIFY(!s.draw_center);
    QCOMPARE(s.border_color, UiTokens::GOLD);
    for (int side = 0; side < 4; ++side) {
      QCOMPARE(s.border[side], 2.0);
      QCOMPARE(s.expand[side], 5.0);
    }
  }

  void gold_style_hangs_its_band_below() {
    const StyleBox s = UiTokens::gold_style();
    QCOMPARE(s.radius[0], 12.0);
    QCOMPARE(s.border[1], 2.0);
    // Index 3 is the bottom side and 1 the top. Of the 7 px bottom border 5 lie outside the
    // control through the expansion, which leaves 2 inside, the same as at the top.
    QCOMPARE(s.border[3], 7.0);
    QCOMPARE(s.expand[3], 5.0);
    QCOMPARE(s.expand[1], 0.0);
    StyleBox hover = UiTokens::gold_style(UiTokens::GOLD_HOVER, 8);
    QCOMPARE(hover.bg_color, UiTokens::GOLD_HOVER);
    QCOMPARE(hover.radius[2], 8.0);
    // Undoes the two arguments, colour and corner radius, so that the comparison covers the fields
    // they must not touch.
    hover.bg_color = s.bg_color;
    hover.set_radius(12);
    QVERIFY(hover == s);  // nothing else differs
  }

  void toast_differs_from_subline_only_by_its_edge() {
    StyleBox toast = UiTokens::toast_style();
    const StyleBox sub = UiTokens::subline_style();
    QCOMPARE(toast.border_color, UiTokens::RED);
    QCOMPARE(sub.content_margins(), QMarginsF(14, 6, 14, 6));
    toast.border_color = sub.border_color;
    QVERIFY(toast == sub);
  }

  void mobile_game_needs_the_exact_flag_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("mobile");
    QTest::newRow("flag") << QStringList{"duneholme", "--", "--mobile"} << true;
    // Starts with the flag but is another argument, so matching by prefix or substring would fail
    // this row.
    QTest::newRow("longer flag") << QStringList{"duneholme", "--", "--mobile-ish"} << false;
    QTest::newRow("none") << QStringList{"duneholme"} << false;
  }
  void mobile_game_needs_the_exact_flag() {
    QFETCH(QStringList, args);
    QFETCH(bool, mobile);
    LaunchArgs::set_command_line_for_tests(args);
    QCOMPARE(UiTokens::is_mobile_game(), mobile);
    // The override has to win in the rows without the flag too. It is a static, so it must be
    // cleared again or later tests would run as mobile.
    UiTokens::force_mobile = true;
    QVERIFY(UiTokens::is_mobile_game());
    UiTokens::force_mobile = false;
    LaunchArgs::clear_command_line_for_tests();
  }

  void symbol_fallback_reaches_every_text_face() {
    const QString symbols = UiTokens::family_of(UiTokens::FONT_SYMBOLS);
    UiTokens::use_symbol_fallback(true);
    // Position 1 puts the symbol family behind the face's own, so it serves only glyphs the face
    // lacks. value(1) gives an empty string on a one-entry list, so a missing fallback fails the
    // comparison without an out-of-range read.
    for (const QFont* f : {&UiTokens::body_font(UiTokens::FONT_BODY), &UiTokens::body_font(UiTokens::FONT_BODY_BOLD),
                           &UiTokens::display_font(400), &UiTokens::display_font(700)})
      QCOMPARE(f->families().value(1), symbols);
    UiTokens::use_symbol_fallback(false);
    // display_font(700) was already handed out with two families, so switching off has to reach
    // fonts in the cache and not only new ones.
    QCOMPARE(UiTokens::display_font(700).families().size(), 1);
    QCOMPARE(UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD).families().size(), 1);
  }

  void display_font_is_cached_by_weight() {
    // Addresses are compared, not values: one font object per weight is kept and handed out by
    // reference, and leaving the weight out means 400.
    QCOMPARE(&UiTokens::display_font(700), &UiTokens::display_font(700));
    QVERIFY(&UiTokens::display_font() == &UiTokens::display_font(400));
    QVERIFY(&UiTokens::display_font(400) != &UiTokens::display_font(700));
    QCOMPARE(UiTokens::display_font(700).weight(), 700);
  }

  void cut_to_width_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("cut");
    QTest::newRow("fits") << "Ann" << 500.0 << false;
    QTest::newRow("cut") << "A rather long player name" << 80.0 << true;
    // Even at 1 px one character is kept before the ellipsis, so the result is wider than the
    // limit here.
    QTest::newRow("nothing fits") << "Wide" << 1.0 << true;
  }
  void cut_to_width() {
    QFETCH(QString, text);
    QFETCH(double, max);
    QFETCH(bool, cut);
    const QFont& f = UiTokens::body_font();
    const QString out = UiTokens::cut_to_width(text, &f, 17, max);
    if (!cut) {
      QCOMPARE(out, text);
      return;
    }
    QVERIFY(out.endsWith(QStringLiteral("…")));
    const QString kept = out.chopped(1);
    QVERIFY(!kept.isEmpty());
    QVERIFY(text.startsWith(kept));
    QCOMPARE(kept, kept.trimmed());
    // Either it fits, or only the first character is left.
    QVERIFY(UiTokens::text_width(out, f, 17) <= max + 1 || kept.size() == 1);
    // One more visible character would not have fitted.
    qsizetype next = kept.size();
    while (next < text.size() && text.at(next).isSpace()) ++next;
    // Spaces are skipped because the cut trims them: if "A rather" was kept, the next candidate is
    // "A rather l…", and it must be too wide, or the cut came too early.
    if (next < text.size() && kept.size() > 1) {
      const QString longer = text.left(next + 1) + QStringLiteral("…");
      QVERIFY(UiTokens::text_width(longer, f, 17) > max);
    }
  }

  // Characters outside the basic plane are two UTF-16 units; a cut never
  // leaves half of one.
  void cut_to_width_keeps_whole_characters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("out");
    const QString a = QString::fromUcs4(U"\U0001D538");  // double-struck A
    const QString b = QString::fromUcs4(U"\U0001D539");
    QTest::newRow("only the first character fits") << a + b << 1.0 << a + QStringLiteral("…");
    QTest::newRow("after a plain letter") << QStringLiteral("x") + a + b << 1.0 << QStringLiteral("x…");
  }
  void cut_to_width_keeps_whole_characters() {
    QFETCH(QString, text);
    QFETCH(double, max);
    QFETCH(QString, out);
    const QFont& f = UiTokens::body_font();
    QCOMPARE(UiTokens::cut_to_width(text, &f, 17, max), out);
  }

  void cut_to_width_never_splits_a_pair() {
    const QFont& f = UiTokens::body_font();
    const QString emoji = QString::fromUcs4(U"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605");
    // Several widths move the cut to different places in the run of pairs. Each surrogate in the
    // result must then have its partner beside it; the ellipsis is neither kind and passes both
    // checks.
    for (double max : {20.0, 35.0, 50.0, 65.0}) {
      const QString out = UiTokens::cut_to_width(emoji, &f, 17, max);
      for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate()) QVERIFY(i + 1 < out.size() && out[i + 1].isLowSurrogate());
        if (out[i].isLowSurrogate()) QVERIFY(i > 0 && out[i - 1].isHighSurrogate());
      }
    }
  }

  void spent_material_is_one_shared_desaturation() {
    const ShaderMaterial& m = UiTokens::spent_material();
    QCOMPARE(&m, &UiTokens::spent_material());
    QCOMPARE(m.shader(), UiTokens::SPENT_SHADER);
    QCOMPARE(UiTokens::SPENT_SHADER, QStringLiteral("shaders/spent"));
    QCOMPARE(m.shader_parameter("saturation").toDouble(), UiTokens::SPENT_SATURATION);
    QPixmap art(4, 4);
    art.fill(QColor(220, 40, 30));
    const QImage out = m.apply(art).toImage();
    QCOMPARE(out.pixelColor(1, 1), Effects::desaturate(art, 0.3).toImage().pixelColor(1, 1));
    // Guards against both sides of the comparison above leaving the picture unchanged, which would
    // make them equal as well.
    QVERIFY(out.pixelColor(1, 1).hsvSaturationF() < QColor(220, 40, 30).hsvSaturationF());
  }

  void team_names_are_constants() {
    QCOMPARE(UiTokens::TEAM_BLUE, QStringLiteral("blue"));
    QCOMPARE(UiTokens::TEAM_RED, QStringLiteral("red"));
    QCOMPARE(UiTokens::team_color(UiTokens::TEAM_RED, "c"), UiTokens::RED);
  }

  void cut_to_width_without_a_font_keeps_the_text() {
    QCOMPARE(UiTokens::cut_to_width("anything at all", nullptr, 17, 1.0), QStringLiteral("anything at all"));
  }

  void is_phone_data() {
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<double>("window_h");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<double>("scale");
    // A phone needs an aspect above 1.9 and a window no taller than 800. Here 1600 / 800 = 2.0 and
    // a window of 800 is still allowed, so the scale is 800 / 585, about 1.37. Where the rule says
    // no, the scale is 1.0.
    QTest::newRow("wide and low") << QSizeF(1600, 800) << 800.0 << true << 800.0 / 585.0;
    QTest::newRow("window too tall") << QSizeF(1600, 800) << 801.0 << false << 1.0;
    // 1520 / 800 is exactly 1.9 and the window is low enough, so this row shows that the aspect
    // limit itself is excluded.
    QTest::newRow("aspect exactly 1.9") << QSizeF(1520, 800) << 700.0 << false << 1.0;
    QTest::newRow("zero height") << QSizeF(1600, 0) << 100.0 << false << 1.0;
    QTest::newRow("desktop") << QSizeF(1440, 900) << 900.0 << false << 1.0;
    QTest::newRow("landscape phone") << QSizeF(1280, 600) << 600.0 << true << 600.0 / 585.0;
  }
  void is_phone() {
    QFETCH(QSizeF, canvas);
    QFETCH(double, window_h);
    QFETCH(bool, phone);
    QFETCH(double, scale);
    QCOMPARE(UiTokens::is_phone(canvas, window_h), phone);
    QCOMPARE(UiTokens::phone_scale(canvas, window_h), scale);
  }
};

QTEST_MAIN(TestUiTokens)
#include "test_ui_tokens.moc"
