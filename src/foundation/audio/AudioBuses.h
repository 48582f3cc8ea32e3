#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

// The program's three audio buses, "Master", "Music" and "Effects", as our
// own small model over Qt Multimedia: each bus has a gain in decibels and a
// mute; "Music" and "Effects" feed "Master". A player on a bus multiplies its
// own volume by `bus_factor` of its bus and hands the result to its output;
// every player listens to `changed` and re-applies.
class AudioBuses : public QObject {
  Q_OBJECT
public:
  static inline const QString MASTER = QStringLiteral("Master");
  static inline const QString MUSIC = QStringLiteral("Music");
  static inline const QString EFFECTS = QStringLiteral("Effects");

  // The process-wide layout.
  static AudioBuses& instance();

  explicit AudioBuses(QObject* parent = nullptr);

  bool has_bus(const QString& name) const { return _buses.contains(name); }

  double gain_db(const QString& name) const;
  bool is_muted(const QString& name) const;
  void set_gain_db(const QString& name, double db);
  void set_mute(const QString& name, bool muted);

  // The linear factor a player on `name` applies: the gains of the bus and of
  // every bus it feeds, multiplied; 0 when any of them is muted.
  double bus_factor(const QString& name) const;

  static double db_to_linear(double db);
  static double linear_to_db(double linear);  // -80 dB at or below silence

signals:
  void changed(const QString& bus);

private:
  struct Bus {
    double gain_db = 0.0;
    bool muted = false;
    QString send;  // the bus it feeds, "" for Master
  };
  QHash<QString, Bus> _buses;
};
