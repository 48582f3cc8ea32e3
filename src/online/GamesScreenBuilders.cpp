/*
 * Builds the fixed pieces of the games screen: the stacked background layers, the rail with its
 * Back button and rule, and the square picture well. screen_layers parents its pieces to the given
 * screen, while the rail pieces and the well come back without a parent, so the caller has to add
 * them to a container. RAIL_GAP ties two builders together: rail_panel spaces its items by it and
 * rail_rule takes half of it off its own margin.
 */
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"
#include "online/BackdropCover.h"
#include "online/GamesScreen.h"

// Backdrop, scrim and frame become children in this order, and sibling graphics items stack in
// insertion order, so the scrim tints the backdrop but not the frame's content.
GamesScreen::ScreenLayers GamesScreen::screen_layers(Control* screen) {
  ScreenLayers layers;
  layers.backdrop = new Control(screen);
  layers.backdrop->setObjectName(QStringLiteral("Backdrop"));
  layers.backdrop->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  layers.backdrop->set_mouse_filter(MOUSE_FILTER_IGNORE);
  BackdropCover::keep(layers.backdrop);
  auto* scrim = new ColorRect(UiTokens::LOBBY_SCRIM, screen);
  scrim->setObjectName(QStringLiteral("Scrim"));
  scrim->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  layers.frame = new Control(screen);
  layers.frame->setObjectName(QStringLiteral("Frame"));
  layers.frame->set_mouse_filter(MOUSE_FILTER_IGNORE);
  layers.row = new HBoxContainer(layers.frame);
  layers.row->setObjectName(QStringLiteral("Row"));
  layers.row->set_separation(0);
  layers.row->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  layers.row->set_mouse_filter(MOUSE_FILTER_IGNORE);
  return layers;
}

PanelContainer* GamesScreen::rail_panel() {
  auto* rail = new PanelContainer();
  rail->setObjectName(QStringLiteral("Rail"));
  rail->set_custom_minimum_size(QSizeF(RAIL_WIDTH, 0));
  StyleBox look = StyleBox::flat(UiTokens::BG_BAR);
  // Index 2 is the right side, and the same width is added to the right content margin below so
  // that items do not sit on the line.
  look.border[2] = RAIL_EDGE;
  look.border_color = UiTokens::LINE_BAR;
  look.set_content_margins(RAIL_PAD_LEFT, RAIL_PAD_TOP, RAIL_PAD_RIGHT + RAIL_EDGE, RAIL_PAD_BOTTOM);
  rail->set_style(look);
  auto* items = new VBoxContainer(rail);
  items->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  items->setObjectName(QStringLiteral("Items"));
  items->set_separation(RAIL_GAP);
  return rail;
}

Button* GamesScreen::rail_back_button() {
  auto* back = new Button(QStringLiteral("← Back"));
  back->setObjectName(QStringLiteral("Back"));
  back->set_text_alignment(Button::ALIGN_LEFT);
  back->set_custom_minimum_size(QSizeF(0, BACK_HEIGHT));
  back->set_cursor_shape(Qt::PointingHandCursor);
  back->set_focus_mode(Control::FOCUS_ALL);
  back->set_text_font(UiTokens::display_font(400));
  UiTokens::set_font(back, 30);
  for (Button::State s :
       {Button::STATE_NORMAL, Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    back->set_font_color(s, UiTokens::TEXT);
  back->set_style(Button::STATE_NORMAL, _box(UiTokens::BG_PANEL, UiTokens::DIVIDER, UiTokens::RADIUS_RAIL));
  back->set_style(Button::STATE_HOVER, _box(UiTokens::BG_PANEL, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  back->set_style(Button::STATE_PRESSED, _box(UiTokens::BG_PANEL, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  back->set_style(Button::STATE_HOVER_PRESSED,
                  _box(UiTokens::BG_PANEL, UiTokens::OUTLINE_BUTTON, UiTokens::RADIUS_RAIL));
  back->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_RAIL));
  return back;
}

MarginContainer* GamesScreen::rail_rule() {
  auto* margin = new MarginContainer();
  // Half the gap between rail items already stands on each side of the rule.
  const int m = RULE_MARGIN - RAIL_GAP / 2;
  margin->set_margins(0, m, 0, m);
  auto* rule = new ColorRect(UiTokens::LINE_PANEL, margin);
  rule->setObjectName(QStringLiteral("Rule"));
  rule->set_custom_minimum_size(QSizeF(0, UiTokens::BORDER));
  return margin;
}

// Vertical margins are zero, so the height must come from the widget's own minimum size, as
// BACK_HEIGHT does for the Back button.
StyleBox GamesScreen::_box(const QColor& fill, const QColor& edge, double radius) {
  StyleBox box = StyleBox::flat(fill, radius);
  box.set_border(UiTokens::BORDER, edge);
  box.set_content_margins(RAIL_ITEM_PAD, 0, RAIL_ITEM_PAD, 0);
  return box;
}

// A square portrait well: a fill, a border and an image that covers it.
PanelContainer* GamesScreen::_portrait_well(double side, double border, const QColor& edge, double radius,
                                            const QPixmap& art) {
  auto* well = new PanelContainer();
  well->setObjectName(QStringLiteral("Avatar"));
  well->set_custom_minimum_size(QSizeF(side, side));
  well->set_v_size_flags(SIZE_SHRINK_CENTER);
  well->set_h_size_flags(SIZE_SHRINK_BEGIN);
  well->set_mouse_filter(MOUSE_FILTER_IGNORE);
  // The art is scaled to cover the well and can overhang on one axis; clipping cuts off that part.
  well->set_clip_contents(true);
  StyleBox look = StyleBox::flat(UiTokens::PHASE_PREP_BG, radius);
  look.set_border(border, edge);
  // The margin equals the border width, so the image starts inside the border: a side of 48 with a
  // border of 2 leaves 44 for the art.
  look.set_content_margins_all(border);
  well->set_style(look);
  auto* image = new TextureRect(well);
  image->set_mouse_filter(MOUSE_FILTER_PASS);
  image->setObjectName(QStringLiteral("Art"));
  image->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_COVERED);
  // Keeps the pixmap's own size out of the layout, so a large picture cannot push the well past
  // its side.
  image->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  image->set_nearest(true);
  // An empty pixmap is valid input here: _rebuild_strip passes one for a lobby without an opponent
  // and puts a question mark in the well.
  image->set_texture(art);
  return well;
}
