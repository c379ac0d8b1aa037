#pragma once

#include <string>

class IPlugBase;
class IParameter;

/// The bundle's descriptions in Turtle, written from the plug-in object itself (its identity,
/// parameter table and factory presets), so that the files the bundle carries can never disagree
/// with the code. The build writes them; a test writes them again and compares.
///
/// What the descriptions promise: one control input per parameter in its own units, with its
/// plain range and default; enumerated parameters as integer enumerations with a scale point per
/// value text; other whole-numbered ones as integers; a unit where the label names one. Port
/// symbols come from the parameter names and are what sessions store.
class ILV2Description {
public:
  /// plug: made with the effect's identity, with the effect (or its model) attached and no slot
  /// filled beyond the factory presets. Not owned; outlives this object. withUserInterface: the
  /// bundle carries the UI module (a build whose window layer opens no window has none to offer,
  /// and hosts then show their own controls).
  ILV2Description(IPlugBase& plug, bool withUserInterface) noexcept : mPlug(plug), mWithUserInterface(withUserInterface) {}

  /// manifest.ttl: the plug-in with its binary, the factory presets and the UI, if any.
  std::string Manifest() const;
  /// The plug-in's description: identity, features, ports.
  std::string Plugin() const;
  /// The factory presets, by name, with their values. Loads each in turn (under the plugin lock),
  /// so the current program ends at the last of them.
  std::string Presets() const;

  /// The factory presets lead the slots; the effect names every slot after them alike (with a
  /// filler such as "-"). So they are the slots before the first one named as the last slot is,
  /// or every slot when the last one's name is its own.
  int FactoryPresetCount() const;

  /// The port symbol of a parameter: its name in lower case with each run of other characters than
  /// letters and digits made one underscore ("Delay time" gives "delay_time").
  static std::string Symbol(const IParameter& parameter);
  /// The lv2:minorVersion that stands for a packed version (major << 16 | minor << 8 | patch):
  /// 1000 * major + 2 * minor, always even (an odd or zero minor version marks a development
  /// release, which hosts hide), growing with every release; lv2:microVersion is the patch.
  static int MinorVersion(int packedVersion) noexcept;
  static int MicroVersion(int packedVersion) noexcept;

private:
  void WriteControlPort(std::string& out, int index) const;
  void WriteAudioPorts(std::string& out) const;
  void WriteTimePort(std::string& out) const;

  IPlugBase& mPlug;
  bool mWithUserInterface;
};
