// Renders one sheet of every control kind at two scales into a PNG, for a
// person to look at: `engine_gallery build/gallery/engine.png`.
#include <QApplication>
#include <QPainter>

#include "engine/Button.h"
#include "engine/CheckButton.h"
#include "engine/ColorRect.h"
#include "engine/Effects.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/NinePatch.h"
#include "engine/OptionButton.h"
#include "engine/ProgressBar.h"
#include "engine/RichText.h"
#include "engine/Slider.h"
#include "engine/TextEdit.h"
#include "engine/TextureRect.h"
#include "engine/Theme.h"
#include "engine/Viewport.h"
#include "engine/layout/AspectRatioContainer.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/CenterContainer.h"
#include "engine/layout/FlowContainer.h"
#include "engine/layout/GridContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "engine/layout/ScrollContainer.h"

namespace {

const QColor PAGE("#0e1326"), PANEL("#141b36"), LINE("#232d52"), TEXT("#e8ecf7"), DIM("#a9b2cf"), GOLD("#f0c24b"),
    BLUE("#5aa6ec"), RED("#e0625a"), GREEN("#7fe0a0");

// A 16×16 pixel-art shield with a star, drawn pixel by pixel.
QPixmap shield_sprite() {
  static const char* rows[] = {
      "................", "..############..", ".#bbbbbbbbbbbb#.", ".#bbbbbwwbbbbb#.",
      ".#bbbbbwwbbbbb#.", ".#bbwwwwwwwwbb#.", ".#bbbwwwwwwbbb#.", ".#bbbbwwwwbbbb#.",
      ".#bbbwwbbwwbbb#.", ".#bbbbbbbbbbbb#.", "..#bbbbbbbbbb#..", "..#bbbbbbbbbb#..",
      "...#bbbbbbbb#...", "....#bbbbbb#....", ".....##bb##.....", ".......##.......",
  };
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const char c = rows[y][x];
      if (c == '#') img.setPixelColor(x, y, QColor("#1d120a"));
      if (c == 'b') img.setPixelColor(x, y, x < 8 ? QColor("#2f6f8a") : QColor("#1d4f73"));
      if (c == 'w') img.setPixelColor(x, y, QColor("#f3d27a"));
    }
  }
  return QPixmap::fromImage(img);
}

// A 24×24 frame for the nine-patch: 8 px border with a notch, checkered middle.
QPixmap frame_sprite() {
  QImage img(24, 24, QImage::Format_ARGB32);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool edge = x < 8 || y < 8 || x >= 16 || y >= 16;
      QColor c = ((x + y) % 2) ? QColor("#c9b688") : QColor("#d8c79c");
      if (edge) c = QColor("#8a5a1c");
      if (x == 0 || y == 0 || x == 23 || y == 23) c = QColor("#3a2c1e");
      if (edge && (x == 3 || y == 3 || x == 20 || y == 20) && !(x == 0 || y == 0 || x == 23 || y == 23))
        c = QColor("#f3d27a");
      img.setPixelColor(x, y, c);
    }
  }
  return QPixmap::fromImage(img);
}

StyleBox panel_box() {
  StyleBox b = StyleBox::flat(PANEL, 10);
  b.set_border(2, LINE);
  b.set_content_margins(10, 8, 10, 8);
  return b;
}

Label* label(const QString& text, int px = 15, QColor color = TEXT) {
  auto* l = new Label(text);
  l->set_font_size(px);
  l->set_font_color(color);
  return l;
}

Button* gold_button(const QString& text) {
  auto* b = new Button(text);
  StyleBox n = StyleBox::flat(GOLD, 8);
  n.border_color = QColor("#9a6a14");
  n.border[0] = n.border[1] = n.border[2] = 2;
  n.border[3] = 5;
  n.set_content_margins(14, 6, 14, 8);
  StyleBox h = n;
  h.bg_color = QColor("#ffd66a");
  b->set_style(Button::STATE_NORMAL, n);
  b->set_style(Button::STATE_HOVER, h);
  b->set_font_color(Button::STATE_NORMAL, QColor("#2a1a00"));
  return b;
}

// One sheet holding every control kind.
Control* build_sheet(Control* parent, const QPixmap& sprite, const QPixmap& frame, Button** ready = nullptr) {
  auto* sheet = new PanelContainer(parent);
  StyleBox bg = StyleBox::flat(QColor("#10152a"), 14);
  bg.set_border(2, LINE);
  bg.shadow_color = QColor(0, 0, 0, 150);
  bg.shadow_size = 12;
  bg.shadow_offset = {0, 6};
  bg.set_content_margins_all(14);
  sheet->set_style(bg);

  auto* cols = new HBoxContainer();
  cols->set_separation(14);
  sheet->add_child(cols);

  // Left column: text, buttons, inputs.
  auto* left = new VBoxContainer();
  left->set_separation(8);
  left->set_custom_minimum_size({270, 0});
  cols->add_child(left);
  Label* title = label("Controls", 24, TEXT);
  title->set_outline(2, QColor("#1c3040"));
  title->set_shadow(QColor(0, 0, 0, 160), {0, 2});
  left->add_child(title);
  Label* para = label(
      "Labels wrap at word boundaries, stop after a line limit and end in an ellipsis when "
      "the text runs on longer than the room it has.",
      13, DIM);
  para->set_autowrap(Label::AUTOWRAP_WORD);
  para->set_max_lines_visible(2);
  para->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  left->add_child(para);

  auto* buttons = new HBoxContainer();
  buttons->set_separation(6);
  left->add_child(buttons);
  Button* gold = gold_button("Ready");
  if (ready) *ready = gold;
  buttons->add_child(gold);
  auto* toggled = new Button("Toggled");
  toggled->set_toggle_mode(true);
  toggled->set_pressed(true, true);
  buttons->add_child(toggled);
  auto* off = new Button("Off");
  off->set_disabled(true);
  buttons->add_child(off);
  auto* icon = new Button("Icon");
  icon->set_icon(sprite);
  icon->set_icon_size({16, 16});
  icon->set_icon_nearest(true);
  buttons->add_child(icon);

  auto* checks = new HBoxContainer();
  checks->set_separation(10);
  left->add_child(checks);
  auto* sw = new CheckButton("Music");
  sw->set_font_size(14);
  sw->set_pressed(true, true);
  checks->add_child(sw);
  auto* box = new CheckButton("Hints");
  box->set_font_size(14);
  box->set_box_look(true);
  box->set_pressed(true, true);
  checks->add_child(box);

  auto* option = new OptionButton();
  option->set_font_size(14);
  for (const char* t : {"Windowed", "Fullscreen", "Borderless"}) option->add_item(t);
  option->select(1);
  left->add_child(option);

  auto* slider = new Slider();
  slider->set_range(0, 100, 5);
  slider->set_value(65, true);
  left->add_child(slider);
  auto* bar = new ProgressBar();
  bar->set_range(0, 10);
  bar->set_value(7);
  bar->set_show_percentage(true);
  QFont small = Theme::default_font();
  small.setPixelSize(12);
  bar->set_text_font(small);
  left->add_child(bar);

  auto* line = new LineEdit();
  line->set_font_size(14);
  line->set_text("Hello, Duneholme");
  left->add_child(line);
  auto* empty = new LineEdit();
  empty->set_font_size(14);
  empty->set_placeholder("Placeholder text");
  left->add_child(empty);
  auto* area = new TextEdit();
  area->set_font_size(13);
  area->set_text("Several lines of text\nin a hosted editor.");
  area->set_custom_minimum_size({0, 56});
  left->add_child(area);

  // Right column: pictures, panels, containers.
  auto* right = new VBoxContainer();
  right->set_separation(8);
  right->set_custom_minimum_size({270, 0});
  cols->add_child(right);

  auto* pics = new HBoxContainer();
  pics->set_separation(6);
  right->add_child(pics);
  auto* big = new TextureRect(sprite);
  big->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  big->set_custom_minimum_size({48, 48});
  big->set_nearest(true);
  pics->add_child(big);
  auto add_effect = [&](const QPixmap& pm) {
    auto* t = new TextureRect(pm);
    t->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
    t->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
    t->set_custom_minimum_size({48, 48});
    t->set_nearest(true);
    pics->add_child(t);
    return t;
  };
  add_effect(Effects::desaturate(sprite, 0.3));
  add_effect(Effects::greyscale(sprite, 0.6));
  add_effect(Effects::silhouette(sprite, QColor(240, 194, 75, 220), 3));
  TextureRect* flipped = add_effect(sprite);
  flipped->set_flip_h(true);
  flipped->set_modulate(QColor(255, 140, 140));

  auto* patch = new NinePatch(frame);
  patch->set_patch_margins(8, 8, 8, 8);
  patch->set_axis_stretch(NinePatch::AXIS_TILE_FIT, NinePatch::AXIS_TILE_FIT);
  patch->set_nearest(true);
  patch->set_custom_minimum_size({0, 44});
  auto* patch_text = label("Nine-patch, tiled middle", 13, QColor("#3a2c1e"));
  patch_text->set_horizontal_alignment(Label::ALIGN_CENTER);
  patch_text->set_vertical_alignment(Label::ALIGN_MIDDLE);
  patch_text->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  patch->add_child(patch_text);
  patch_text->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
  right->add_child(patch);

  auto* swatches = new GridContainer();
  swatches->set_columns(6);
  right->add_child(swatches);
  for (const QColor& c : {BLUE, RED, GOLD, GREEN, QColor("#c9a0f0"), QColor("#2d8b90")}) {
    auto* s = new ColorRect(c);
    s->set_custom_minimum_size({20, 14});
    s->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    swatches->add_child(s);
  }
  auto* stripes = new TextureRect(Effects::stripes({256, 18}, QColor("#161d38"), QColor("#1a2242"), 6, 45));
  stripes->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  stripes->set_custom_minimum_size({0, 18});
  right->add_child(stripes);

  auto* flow = new FlowContainer();
  flow->set_h_separation(4);
  flow->set_v_separation(4);
  right->add_child(flow);
  for (const char* t : {"flow", "wraps", "chips", "into", "rows", "by", "width"}) {
    auto* chip = new PanelContainer();
    StyleBox cs = StyleBox::flat(QColor("#1f2a4d"), 1024);
    cs.set_border(1, QColor("#3a4a7a"));
    cs.set_content_margins(8, 1, 8, 2);
    chip->set_style(cs);
    chip->add_child(label(t, 12, QColor("#c9d0e6")));
    flow->add_child(chip);
  }

  auto* scroll = new ScrollContainer();
  scroll->set_horizontal_mode(ScrollContainer::SCROLL_DISABLED);
  scroll->set_custom_minimum_size({0, 62});
  auto* list = new VBoxContainer();
  list->set_separation(2);
  for (int i = 1; i <= 8; ++i) list->add_child(label(QStringLiteral("Scroll row %1").arg(i), 13, DIM));
  scroll->add_child(list);
  auto* scroll_panel = new PanelContainer();
  scroll_panel->set_style(panel_box());
  scroll_panel->add_child(scroll);
  right->add_child(scroll_panel);
  scroll->set_scroll({0, 30});

  auto* aspect_row = new HBoxContainer();
  right->add_child(aspect_row);
  auto* aspect = new AspectRatioContainer();
  aspect->set_ratio(2.0);
  aspect->set_custom_minimum_size({90, 40});
  auto* wide = new ColorRect(QColor("#1d5a9c"));
  aspect->add_child(wide);
  aspect_row->add_child(aspect);
  auto* rich = new RichText();
  rich->set_font_size(13);
  rich->set_fit_content(true);
  rich->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  rich->set_text(
      "Rich text with [b]bold[/b], [i]italic[/i], [color=#f0c24b]colour[/color] and "
      "[color=#8cc4f5][url=https://example.org]a link[/url][/color].");
  aspect_row->add_child(rich);
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/gallery/engine.png");
  Viewport view;
  view.set_clear_color(PAGE);
  const QPixmap sprite = shield_sprite();
  const QPixmap frame = frame_sprite();

  StyleBox ring;
  ring.draw_center = false;
  ring.set_border(2, GOLD);
  ring.set_radius(11);
  ring.set_expand(5);
  Control::set_default_focus_style(ring);

  Button* ready = nullptr;
  Control* one = build_sheet(view.root(), sprite, frame, &ready);
  const QSizeF s = one->combined_minimum_size();
  one->set_rect(QRectF(QPointF(24, 24), s));
  Control* two = build_sheet(view.root(), sprite, frame);
  two->set_rect(QRectF(QPointF(s.width() + 72, 24), s));
  two->set_uniform_scale(2.0);
  view.set_canvas_size(QSize(int(s.width() * 3 + 96), int(s.height() * 2 + 48)));
  // The 1× sheet shows the focus ring on its first button.
  ready->grab_focus();
  return view.grab_png(out) ? 0 : 1;
}
