#pragma once

#include <QPointer>

#include "engine/Button.h"

class VBoxContainer;

// A button showing one of a list of choices; a click opens the list under it
// (over everything, closed by a pick or a click elsewhere). Up and Down
// change the choice while it has focus; Space or Enter opens the list.
//
//   auto* mode = new OptionButton(parent);
//   mode->add_item("Windowed");
//   mode->add_item("Fullscreen");
//   mode->select(0);
//   connect(mode, &OptionButton::item_selected, this, &Settings::on_mode);
class OptionButton : public Button {
  Q_OBJECT
public:
  explicit OptionButton(QGraphicsItem* parent = nullptr);
  ~OptionButton() override;

  void add_item(const QString& text, int id = -1);
  void clear();
  QString item_text(int index) const;
  int item_id(int index) const;
  int selected() const { return _selected; }
  int selected_id() const { return item_id(_selected); }
  // Shows the choice without emitting `item_selected`.
  void select(int index);

  void open_popup();
  void close_popup();
  bool popup_open() const { return _popup != nullptr; }
  // The popup's row buttons while it is open (tests, guided tours).
  QList<Button*> popup_rows() const;

  QSizeF minimum_size() const override;
  void draw(QPainter* painter) override;

signals:
  void item_selected(int index);

protected:
  void gui_input(QEvent* event) override;

private:
  struct Item {
    QString text;
    int id;
    bool disabled;
  };
  void pick(int index);

  QList<Item> _items;
  int _selected = -1;
  QPointer<Control> _popup;
  StyleBox _panel_style;
  StyleBox _row_style;
  StyleBox _row_hover;
};
