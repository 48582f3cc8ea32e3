#pragma once

#include <QColor>
#include <QGraphicsWidget>
#include <QPointer>
#include <QVariantMap>
#include <functional>

#include "engine/StyleBox.h"

class QGraphicsSceneMouseEvent;

// The base of every UI control: a QGraphicsWidget placed by anchors and offsets
// relative to its parent control (or by the container it sits in).
//
//   auto* panel = new ColorRect(QColor("#141b36"), parent);
//   panel->set_anchors_preset(Control::PRESET_FULL_RECT);    // cover the parent
//   panel->set_offsets(8, 8, -8, -8);                        // with an 8 px inset
//   panel->set_mouse_filter(Control::MOUSE_FILTER_STOP);     // block the clicks below
//
// Each side's edge is anchor × parent size + offset. The size never drops below
// `combined_minimum_size()` (the custom minimum and what the content needs);
// grow directions say which side moves when it has to grow.
//
// Pointer input: "stop" (the default) takes the event, "pass" sees it and,
// unless a handler accepted it, lets the control below have it, "ignore" is
// invisible to the pointer while its children are not. What only shows or
// lays out ignores it by default: labels, pictures (TextureRect, NinePatch),
// colour rectangles, panels and the layout containers; panel and scroll
// containers stop it, rich text passes it. Wheel turns that no handler
// accepted go on to the controls below in every case, so lists of buttons
// still scroll. Override `gui_input` (or connect to `gui_event`) and call
// `event->accept()` to consume.
//
// Colour: `modulate` tints and fades the whole subtree, `self_modulate` only
// this control's own drawing. Subclasses paint through `draw()` and read the
// tint from `draw_tint()`; the alpha part reaches children through opacity.
//
// Scale and rotation turn around `pivot` (local pixels); input is mapped through
// them. `clip_contents` clips children to the control's rectangle.
//
// Focus: `focus_mode` NONE / CLICK / ALL; Tab walks controls in tree order unless
// `focus_next`/`focus_previous` name another control (node paths from this one).
// A focused control draws its focus style box outside its rectangle.
//
// Node paths: `find("A/B/C")` follows object names down the tree ("" for none).
class Control : public QGraphicsWidget {
  Q_OBJECT
  Q_PROPERTY(QColor modulate READ modulate WRITE set_modulate)
  Q_PROPERTY(QColor self_modulate READ self_modulate WRITE set_self_modulate)
  Q_PROPERTY(QPointF position READ position WRITE set_position)
  Q_PROPERTY(QSizeF size READ size_value WRITE set_size)
  Q_PROPERTY(QPointF scale_xy READ scale_xy WRITE set_scale_xy)
  Q_PROPERTY(qreal rotation_deg READ rotation_deg WRITE set_rotation_deg)

public:
  enum MouseFilter { MOUSE_FILTER_STOP, MOUSE_FILTER_PASS, MOUSE_FILTER_IGNORE };
  enum SizeFlags {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
  };
  enum FocusMode { FOCUS_NONE, FOCUS_CLICK, FOCUS_ALL };
  enum GrowDirection { GROW_BEGIN, GROW_END, GROW_BOTH };
  enum Side { SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM };
  enum LayoutPreset {
    PRESET_TOP_LEFT,
    PRESET_TOP_RIGHT,
    PRESET_BOTTOM_LEFT,
    PRESET_BOTTOM_RIGHT,
    PRESET_CENTER_LEFT,
    PRESET_CENTER_TOP,
    PRESET_CENTER_RIGHT,
    PRESET_CENTER_BOTTOM,
    PRESET_CENTER,
    PRESET_LEFT_WIDE,
    PRESET_TOP_WIDE,
    PRESET_RIGHT_WIDE,
    PRESET_BOTTOM_WIDE,
    PRESET_VCENTER_WIDE,
    PRESET_HCENTER_WIDE,
    PRESET_FULL_RECT,
  };

  explicit Control(QGraphicsItem* parent = nullptr);
  ~Control() override;

  // Cuts every signal from the items below this control to it. The base
  // class frees the children only after a subclass's members are gone, and a
  // child hidden or unfocused on the way (a container sorting again, a field
  // losing the focus) must not reach them. Every control does this as its
  // own base destructor runs; a subclass whose members' destruction could set
  // its children off calls it first thing in its destructor as well.
  void disconnect_descendants();

  // The nearest ancestor that is a Control (nullptr for the root).
  Control* parent_control() const;
  // Direct child controls in drawing order.
  QList<Control*> child_controls() const;
  // Adds `child` as the last child (taking it from any parent it had).
  void add_child(Control* child);
  void remove_child(Control* child);  // unparents without deleting
  void move_child(Control* child, int index);
  int index_in_parent() const;

  // --- Placement -----------------------------------------------------------
  qreal anchor(Side side) const { return _anchor[side]; }
  qreal offset(Side side) const { return _offset[side]; }
  // Sets one anchor; with `keep_offset` false the offset is changed so the
  // control does not move.
  void set_anchor(Side side, qreal value, bool keep_offset = false);
  void set_offset(Side side, qreal value);
  void set_anchors(qreal left, qreal top, qreal right, qreal bottom);
  void set_offsets(qreal left, qreal top, qreal right, qreal bottom);
  // Sets the anchors of a preset, leaving the control where it is.
  void set_anchors_preset(LayoutPreset preset);
  // Sets anchors and offsets of a preset: the control takes its minimum size
  // at that spot (or fills the wide side), with `margin` from the edges.
  void set_anchors_and_offsets_preset(LayoutPreset preset, qreal margin = 0);
  void set_grow_direction(GrowDirection horizontal, GrowDirection vertical);

  // Position in the parent and size, before scale. Setting them updates the
  // offsets so the anchors keep their meaning.
  QPointF position() const { return pos(); }
  void set_position(const QPointF& p);
  QSizeF size_value() const { return size(); }
  void set_size(const QSizeF& s);
  void set_rect(const QRectF& r);
  QRectF rect_in_parent() const { return geometry(); }
  // The rectangle in scene (window) pixels, scale included.
  QRectF global_rect() const;
  void set_global_position(const QPointF& p);

  // --- Minimum size and container flags ------------------------------------
  QSizeF custom_minimum_size() const { return _custom_min; }
  void set_custom_minimum_size(const QSizeF& s);
  // What the content itself needs; subclasses override.
  virtual QSizeF minimum_size() const { return {0, 0}; }
  // Containers keep theirs until something it is made of changes (see
  // update_minimum_size), so a long list does not measure every row again
  // whenever one is added.
  QSizeF combined_minimum_size() const;
  // Call after anything that changes `minimum_size()`: re-clamps this control
  // and asks the container above to lay out again.
  void update_minimum_size();

  int h_size_flags() const { return _h_flags; }
  int v_size_flags() const { return _v_flags; }
  void set_h_size_flags(int flags);
  void set_v_size_flags(int flags);
  qreal stretch_ratio() const { return _stretch; }
  void set_stretch_ratio(qreal ratio);

  // --- Input ---------------------------------------------------------------
  MouseFilter mouse_filter() const { return _mouse_filter; }
  void set_mouse_filter(MouseFilter filter);
  // Sets the filter on this control and every control below it.
  void set_mouse_filter_recursive(MouseFilter filter);
  // True when the mouse event came from a touch that the platform turned into
  // pointer input (a long-press detector needs to know).
  static bool is_from_touch(const QGraphicsSceneMouseEvent* event);
  bool is_hovered() const { return _hovered; }
  // Called when a press this control took is taken over by someone else (a
  // scroll container that turned the press into a scroll) or its pointer grab
  // ends without a release (the control was hidden): forget the press; no
  // release follows. Also called after an ordinary release, with nothing left
  // to forget.
  virtual void pointer_cancelled() { _drag_armed = false; }

  // --- Look ----------------------------------------------------------------
  QColor modulate() const { return _modulate; }
  void set_modulate(const QColor& c);
  QColor self_modulate() const { return _self_modulate; }
  void set_self_modulate(const QColor& c);
  // The colour this control's own drawing is multiplied by: the RGB of every
  // ancestor's modulate and of self_modulate, with self_modulate's alpha.
  QColor draw_tint() const;
  // `c` multiplied by draw_tint() (for fills and text).
  QColor tinted(const QColor& c) const;

  QPointF scale_xy() const { return _scale; }
  void set_scale_xy(const QPointF& s);
  void set_uniform_scale(qreal s) { set_scale_xy({s, s}); }
  QPointF pivot() const { return _pivot; }
  void set_pivot(const QPointF& p);
  qreal rotation_deg() const { return _rotation; }
  void set_rotation_deg(qreal degrees);

  bool clip_contents() const { return _clip; }
  void set_clip_contents(bool on);
  void set_z_index(int z) { setZValue(z); }
  int z_index() const { return int(zValue()); }
  void set_visible(bool on);
  bool is_visible_in_tree() const { return isVisible(); }

  // Holds what moves below this control while a still picture of it is shown
  // in its place: its sprites and tweens skip their frames (keeping their
  // time, so each catches up to where it would be once released) and so ask
  // for no repaint.
  void set_motion_held(bool on);
  bool motion_held() const { return _motion_held; }
  // Whether this control or one of its ancestors holds the motion below it.
  bool motion_held_in_tree() const;

  // The pointer shape over this control (its own picture when one was
  // registered with CursorShapes); Qt::ArrowCursor clears it.
  void set_cursor_shape(Qt::CursorShape shape);
  Qt::CursorShape cursor_shape() const { return _cursor_shape; }

  // The tip is shown as plain text, exactly as written: never read as markup.
  QString tooltip_text() const { return _tooltip; }
  void set_tooltip_text(const QString& text);

  // --- Focus ---------------------------------------------------------------
  FocusMode focus_mode() const { return _focus_mode; }
  void set_focus_mode(FocusMode mode);
  void grab_focus();
  void release_focus();
  bool has_focus() const { return hasFocus(); }
  // Node paths, relative to this control, of the controls Tab and Shift+Tab
  // (or an arrow) move to; empty keeps the tree order.
  // The node path from this control to `to`, for focus links: ".." up to the
  // nearest common ancestor, then down by names; "." for itself, "" for none.
  QString path_to(const Control* to) const;
  void set_focus_next(const QString& path) { _focus_next = path; }
  void set_focus_previous(const QString& path) { _focus_prev = path; }
  void set_focus_neighbor(Side side, const QString& path) { _focus_neighbor[side] = path; }
  QString focus_neighbor(Side side) const { return _focus_neighbor[side]; }
  // Whether the focus could go to this control now: shown, enabled and
  // focusable (a disabled button stays enabled as an item but stops being
  // focusable).
  bool can_take_focus() const;
  // Makes this control and everything under it a picture: nothing takes the
  // focus and the pointer passes through (a backdrop behind a screen).
  void make_inert();
  // The control Tab (next) or Shift+Tab would move to, or nullptr: the explicit
  // link, past linked stops that cannot take the focus now (hidden, disabled,
  // no focus), else the next or previous focusable control in scene order.
  Control* find_next_focus(bool next) const;
  // Where the focus ring goes; none by default (see set_default_focus_style).
  void set_focus_style(const StyleBox& style);
  static void set_default_focus_style(const StyleBox& style);

  // --- Tree look-up --------------------------------------------------------
  // Follows slash-separated object names from this control; ".." goes up.
  QObject* find(const QString& path) const;
  template <class T>
  T* find_as(const QString& path) const {
    return qobject_cast<T*>(find(path));
  }

  // --- Drag and drop (see DragDrop) ---------------------------------------
  // A drag source answers what the drag carries, a value its targets know how
  // to read (the engine never looks inside); an invalid value starts no drag.
  // A target accepts and takes it.
  virtual QVariant drag_payload(const QPointF& local) {
    Q_UNUSED(local);
    return {};
  }
  virtual bool accepts_payload(const QVariant& payload) {
    Q_UNUSED(payload);
    return false;
  }
  virtual void receive_payload(const QVariant& payload) { Q_UNUSED(payload); }
  // The control shown under the pointer while this control is dragged; the
  // default is none. DragDrop owns it from then on.
  virtual Control* make_drag_preview() { return nullptr; }

  // Paints the control's own look; children draw over it.
  virtual void draw(QPainter* painter) { Q_UNUSED(painter); }
  // Extra drawing by someone else (overlays that draw text their own way),
  // run after draw() in the control's own coordinates; empty removes it.
  void set_draw_hook(std::function<void(QPainter*)> hook);
  void queue_redraw() { update(); }
  // Keeps this control's own drawing (not its children's) as a picture until
  // the next queue_redraw(): for costly, rarely changing art such as a board's
  // terrain. Off by default.
  void set_draw_cache(bool on) { setCacheMode(on ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache); }
  // How far the drawing may reach beyond rect() (shadows, expand margins).
  virtual QMarginsF draw_margins() const { return {}; }

  // --- Text size -------------------------------------------------------------
  // A control that draws text starts at the theme's size (Theme) and follows
  // it until it is given a size of its own. The text-size re-apply walks the
  // tree and, for each control, calls follow_theme_font_size() before its
  // children and _on_text_size_changed() after its whole subtree.
  virtual bool has_own_font_size() const { return false; }
  virtual void follow_theme_font_size() {}
  // Widgets that measure their own text re-measure here.
  virtual void _on_text_size_changed() {}

  // QGraphicsItem overrides.
  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
  void resized();
  void minimum_size_changed();
  void mouse_entered();
  void mouse_exited();
  void focus_entered();
  void focus_exited();
  void visibility_changed();
  // Every pointer and key event the control sees, before its own handling.
  void gui_event(QEvent* event);

protected:
  // Pointer and key input; accept the event to consume it.
  virtual void gui_input(QEvent* event);
  // Called after the size changed (containers lay out here).
  virtual void resized_event() {}
  virtual void parent_resized() { apply_anchors(); }
  // Called when a child control's minimum size, flags or visibility changed.
  virtual void child_layout_changed(Control* child) { Q_UNUSED(child); }
  // Called when modulate anywhere above changed, so cached tinted art is refreshed.
  virtual void tint_changed() {}

  // Recomputes the rectangle from anchors and offsets against the parent.
  void apply_anchors();
  // Draws `source` (all of it when empty) of `pixmap` into `target` with this
  // control's tint; `nearest` keeps pixel art crisp when scaled.
  void draw_texture(QPainter* painter, const QRectF& target, const QPixmap& pixmap, const QRectF& source = {},
                    bool nearest = false) const;
  // Call when draw_margins() changed, before repainting.
  void update_draw_bounds();
  // True for controls that place their children themselves (containers).
  virtual bool lays_out_children() const { return false; }
  bool focus_visible() const { return _focus_visible; }
  // Whether the focus ring shows while the control has the focus. Controls
  // whose focus lands on something else (a hosted editor) say it themselves,
  // from the reason the focus came: a click shows no ring, a key or a call does.
  void set_focus_visible(bool visible);
  bool managed_by_container() const;

  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  void wheelEvent(QGraphicsSceneWheelEvent* event) override;
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void resizeEvent(QGraphicsSceneResizeEvent* event) override;
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
  // The control (with its parents) was just put into a scene, or taken out of
  // one: the engine's "entered the tree" and "left the tree". Controls that
  // build their children or hook into the window late do it here.
  //
  // The rule: the two alternate, entered_scene() first, once per stay in a
  // scene, and always on the finished control (its own override runs).
  // - A control that joins a scene after it was made (add_child or
  //   setParentItem under a control in a scene, or its parent joining one)
  //   hears entered_scene() at once, within that call; children hear before
  //   their parents, as Qt adds them.
  // - A control made with a parent that is already in a scene joined it in
  //   Control's constructor, before its subclass was built. It hears
  //   entered_scene() through FrameClock::defer: once the event being
  //   handled is done, or at the end of the next FrameClock tick
  //   (TestViewport::frame, FrameClock::flush_deferred), whichever comes
  //   first; controls made so hear it in the order they were made, and ones
  //   made inside an entered_scene() hear it in the same tick. If it leaves
  //   the scene or moves to another before then, that move decides: it hears
  //   nothing while out of a scene, and entered_scene() at once on joining
  //   one, never a second time for the same stay.
  // - left_scene() comes only after an entered_scene(): a control that left
  //   before it was told hears neither.
  // A subclass never calls these itself.
  virtual void entered_scene() {}
  virtual void left_scene() {}
  bool sceneEvent(QEvent* event) override;

  // Moves focus by Tab; used by key handling and by hosted editors.
  bool move_focus(bool next);

private:
  // entered_scene() for the current stay, unless it was told already.
  void tell_entered_scene();
  void deliver_pointer(QEvent* event);
  void update_transform();
  void propagate_tint();
  void sync_offsets_from_geometry();
  void notify_parent_layout();
  QRectF clamp_to_minimum(QRectF r) const;
  // Forgets the kept minimum size of this control and of the containers
  // above it that were counting on it.
  void drop_minimum_cache();
  // Lays this container out once, after the event being handled, however
  // many times it is asked before then.
  void queue_relayout();

  qreal _anchor[4] = {0, 0, 0, 0};
  qreal _offset[4] = {0, 0, 0, 0};
  GrowDirection _grow_h = GROW_END;
  GrowDirection _grow_v = GROW_END;
  QSizeF _custom_min;
  // The combined minimum size, kept by containers between changes.
  mutable QSizeF _min_cache;
  mutable bool _min_cached = false;
  // A layout after children were taken away is on its way.
  bool _relayout_queued = false;
  // Whether the control was shown when its visibility last changed.
  bool _seen_visible = true;
  int _h_flags = SIZE_FILL;
  int _v_flags = SIZE_FILL;
  qreal _stretch = 1.0;
  MouseFilter _mouse_filter = MOUSE_FILTER_STOP;
  QColor _modulate = Qt::white;
  QColor _self_modulate = Qt::white;
  QPointF _scale{1, 1};
  QPointF _pivot;
  qreal _rotation = 0;
  bool _clip = false;
  bool _motion_held = false;
  bool _hovered = false;
  bool _applying = false;
  // entered_scene() was called for the scene the control is in now.
  bool _told_in_scene = false;
  QString _tooltip;
  Qt::CursorShape _cursor_shape = Qt::ArrowCursor;
  FocusMode _focus_mode = FOCUS_NONE;
  QString _focus_next;
  QString _focus_prev;
  QString _focus_neighbor[4];
  bool _has_focus_style = false;
  bool _focus_visible = false;
  StyleBox _focus_style;
  // Drag detection for drag sources.
  QPointF _press_pos;
  bool _drag_armed = false;
  std::function<void(QPainter*)> _draw_hook;
  friend class Container;
};
