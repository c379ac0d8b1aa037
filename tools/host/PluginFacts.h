#pragma once
// What `info` shows of a plug-in beside its name, parameters and programs: facts in its format's
// own terms (for VST 2, its identity, the effect record and the answers to effCanDo), each ready
// for both the text and the JSON report, so that `info` itself knows no format.

#include <string>
#include <vector>

/// One fact: a row "label  text" of the text report and a member "jsonKey": json of the JSON report.
struct PluginFact {
  std::string label;    // empty: the fact is in the JSON report only
  std::string text;
  std::string jsonKey;  // empty: the fact is in the text report only
  std::string json;     // an encoded JSON value
};

struct PluginFacts {
  /// Rows under the plug-in's name; in JSON, members after its name.
  std::vector<PluginFact> identity;
  /// A section of its own before the parameters; in JSON, members after the identity.
  std::string recordTitle;
  std::vector<PluginFact> record;
  /// A section of its own after the programs; in JSON, one object named answersKey.
  std::string answersTitle;
  std::string answersKey;
  std::vector<PluginFact> answers;
};
