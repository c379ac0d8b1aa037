// `info`: everything a host can learn about a plug-in without playing it, as text or as JSON. The
// parameters and programs are the same for every format; the rest are the format's own facts.

#include <iomanip>
#include <string>
#include <vector>

#include "Commands.h"
#include "JsonText.h"
#include "PluginSession.h"

namespace {

// The width of the label column of the facts' rows, and of the answers' longer labels.
constexpr int kLabelWidth = 16;
constexpr int kAnswerLabelWidth = 22;

// One parameter as read at the moment of the report. Both outputs show the texts; only the JSON
// shows the number in `value`.
struct ParameterReport {
  std::string name, label, display;
  double value;
};

// Gathered in full before anything is printed, so the two printers work from the same data and
// never call the plug-in.
struct PluginReport {
  std::string path, name;
  PluginFacts facts;
  int currentProgram;
  std::vector<ParameterReport> parameters;
  std::vector<std::string> programs;
};

PluginReport CollectReport(const std::string& path, PluginInstance& plugin) {
  PluginReport report{};
  report.path = path;
  report.name = plugin.Name();
  report.facts = plugin.Facts();
  report.currentProgram = plugin.CurrentProgram();
  for (int index = 0; index < plugin.ParameterCount(); ++index) {
    // The braces fill ParameterReport by position, so their order must match its fields. Pushing
    // in index order makes the position in the vector the plug-in's own index, which both printers
    // write out.
    report.parameters.push_back({plugin.ParameterName(index), plugin.ParameterLabel(index),
                                 plugin.ParameterDisplay(index), plugin.Parameter(index)});
  }
  for (int index = 0; index < plugin.ProgramCount(); ++index) report.programs.push_back(plugin.ProgramName(index));
  return report;
}

void PrintRows(const std::vector<PluginFact>& facts, int labelWidth, std::ostream& out) {
  for (const PluginFact& fact : facts) {
    // A fact with an empty label gets no row here. The width is a minimum: at 16, a 10-character
    // label is followed by 6 spaces, while one of 16 or more runs straight into its text.
    if (!fact.label.empty()) out << "  " << std::left << std::setw(labelWidth) << fact.label << fact.text << "\n";
  }
}

void PrintText(const PluginReport& report, std::ostream& out) {
  // A plug-in that gives no name is headed by its path instead.
  out << (report.name.empty() ? report.path : report.name) << "\n";
  PrintRows(report.facts.identity, kLabelWidth, out);
  out << report.facts.recordTitle << "\n";
  PrintRows(report.facts.record, kLabelWidth, out);
  out << "parameters\n";
  for (std::size_t index = 0; index < report.parameters.size(); ++index) {
    const ParameterReport& parameter = report.parameters[index];
    // setw holds for the next item only, but left and right stay in force, so each column sets its
    // side again. Index 7 comes out as four spaces and a 7.
    out << "  " << std::right << std::setw(5) << index << "  " << std::left << std::setw(24) << parameter.name << " "
        << std::setw(6) << parameter.label << " " << parameter.display << "\n";
  }
  out << "programs (current " << report.currentProgram << ")\n";
  for (std::size_t index = 0; index < report.programs.size(); ++index) {
    out << "  " << std::right << std::setw(5) << index << "  " << report.programs[index] << "\n";
  }
  out << report.facts.answersTitle << "\n";
  PrintRows(report.facts.answers, kAnswerLabelWidth, out);
}

// Members of the report's object, one a line; more members always follow them.
void PrintMembers(const std::vector<PluginFact>& facts, std::ostream& out) {
  for (const PluginFact& fact : facts) {
    // An empty key keeps a fact out of the JSON. The key is passed through JsonText but `json` is
    // written as it stands, so it must already be a valid JSON value, quotes included.
    if (!fact.jsonKey.empty()) out << "  " << JsonText(fact.jsonKey) << ": " << fact.json << ",\n";
  }
}

void PrintJson(const PluginReport& report, std::ostream& out) {
  out << "{\n";
  out << "  \"path\": " << JsonText(report.path) << ",\n";
  out << "  \"name\": " << JsonText(report.name) << ",\n";
  PrintMembers(report.facts.identity, out);
  PrintMembers(report.facts.record, out);
  out << "  \"parameters\": [";
  for (std::size_t i = 0; i < report.parameters.size(); ++i) {
    const ParameterReport& parameter = report.parameters[i];
    // The comma goes before every entry except the first, so none trails, and an empty list still
    // closes as a valid array. The precision of 9 significant digits, enough to tell any two
    // floats apart, writes a third as 0.333333333.
    out << (i ? "," : "") << "\n    {\"index\": " << i << ", \"name\": " << JsonText(parameter.name)
        << ", \"label\": " << JsonText(parameter.label) << ", \"display\": " << JsonText(parameter.display)
        << ", \"value\": " << std::setprecision(9) << parameter.value << "}";
  }
  out << "\n  ],\n";
  out << "  \"currentProgram\": " << report.currentProgram << ",\n";
  out << "  \"programs\": [";
  for (std::size_t i = 0; i < report.programs.size(); ++i) {
    out << (i ? "," : "") << "\n    " << JsonText(report.programs[i]);
  }
  out << "\n  ],\n";
  // The answers form a nested object under a key the facts supply. It is the last member, so no
  // comma follows its closing brace.
  out << "  " << JsonText(report.facts.answersKey) << ": {";
  const std::vector<PluginFact>& answers = report.facts.answers;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    out << (i ? ", " : "") << JsonText(answers[i].jsonKey) << ": " << answers[i].json;
  }
  out << "}\n}\n";
}

}  // namespace

int RunInfo(const HostOptions& options, Console& console) {
  Result<PluginSession> session = OpenPluginAsAsked(options, options.settings);
  if (!session) return ReportFailure(console, session.Message());
  // arguments[0] is the PLUGIN word of the `info` row in the command table. The session stays in
  // scope while its plug-in is questioned.
  const PluginReport report = CollectReport(options.arguments[0], *session->plugin);
  if (options.json) PrintJson(report, console.out);
  else PrintText(report, console.out);
  return 0;
}
