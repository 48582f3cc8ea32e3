#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

// The frames of an animated sprite: named animations, each a list of pictures
// with its frame rate and whether it loops. Sheets are single rows of square
// frames; `cut_strip` fills an animation from one.
//
//   SpriteFrames frames;
//   frames.add_animation("burn", 10.0, true);
//   frames.cut_strip("burn", sheet, QSize(64, 64), 8);
//   const QPixmap third = frames.frame("burn", 2);
class SpriteFrames {
public:
  struct Frame {
    QPixmap texture;
    QRect region;  // where the frame was cut from its sheet
  };

  QStringList animation_names() const;
  bool has_animation(const QString& name) const;
  // Adds an empty animation, or resets the rate and looping of an existing one.
  void add_animation(const QString& name, double fps = 5.0, bool loop = true);
  void clear();

  double fps(const QString& name) const;
  bool loops(const QString& name) const;
  int frame_count(const QString& name) const;
  // A null picture outside the animation's frames.
  QPixmap frame(const QString& name, int index) const;
  QRect frame_region(const QString& name, int index) const;
  void add_frame(const QString& name, const QPixmap& texture, const QRect& region = {});
  void remove_frame(const QString& name, int index);

  // Appends `count` frames of `frame_size` cut side by side from the top row of
  // `sheet`, frame i at (i × width, 0); a count below 0 takes as many whole
  // frames as the sheet's width holds. Returns how many were added (none for a
  // null sheet; frames past the sheet's edge are not added).
  int cut_strip(const QString& name, const QPixmap& sheet, const QSize& frame_size, int count = -1);

private:
  struct Animation {
    QString name;
    double fps = 5.0;
    bool loop = true;
    QList<Frame> frames;
  };
  const Animation* find(const QString& name) const;
  Animation* find(const QString& name);

  QList<Animation> _animations;
};
