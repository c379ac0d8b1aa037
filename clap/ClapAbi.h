#pragma once

// Our own declarations of the CLAP 1.2 binary interface: the records a stereo effect with
// parameters, state, an embedded editor, a tail and built-in presets meets, with the layouts of
// the three targets (i686 Windows, x86-64 Windows, x86-64 Linux) checked by the static_asserts at
// the end. Fields keep the interface's own names and orders; every function pointer is cdecl on
// 32-bit Windows, the interface's convention there.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define CLAP_CALL __cdecl
#else
#define CLAP_CALL
#endif

#if defined(_WIN32)
#define CLAP_EXPORT __declspec(dllexport)
#else
#define CLAP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

using clap_id = uint32_t;
using clap_beattime = int64_t;
using clap_sectime = int64_t;

inline constexpr clap_id CLAP_INVALID_ID = 0xFFFFFFFFu;
inline constexpr uint32_t CLAP_NAME_SIZE = 256;
inline constexpr uint32_t CLAP_PATH_SIZE = 1024;
inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;
inline constexpr double CLAP_BEATTIME_FACTOR = 2147483648.0;

struct clap_version {
  uint32_t major;
  uint32_t minor;
  uint32_t revision;
};
/// The version this plug-in declares.
inline constexpr clap_version kClapVersion{1, 2, 10};
/// A version a host or plug-in may be used with: any 1.x or later.
constexpr bool ClapVersionIsCompatible(const clap_version& version) { return version.major >= 1; }

struct clap_plugin_descriptor {
  clap_version clap_version;
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  const char* const* features;
};

struct clap_plugin;
struct clap_host;
struct clap_process;

struct clap_plugin_entry {
  clap_version clap_version;
  bool(CLAP_CALL* init)(const char* plugin_path);
  void(CLAP_CALL* deinit)();
  const void*(CLAP_CALL* get_factory)(const char* factory_id);
};

struct clap_plugin_factory {
  uint32_t(CLAP_CALL* get_plugin_count)(const clap_plugin_factory* factory);
  const clap_plugin_descriptor*(CLAP_CALL* get_plugin_descriptor)(const clap_plugin_factory* factory,
                                                                   uint32_t index);
  const clap_plugin*(CLAP_CALL* create_plugin)(const clap_plugin_factory* factory, const clap_host* host,
                                               const char* plugin_id);
};

using clap_process_status = int32_t;
enum : clap_process_status {
  CLAP_PROCESS_ERROR = 0,
  CLAP_PROCESS_CONTINUE = 1,
  CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
  CLAP_PROCESS_TAIL = 3,
  CLAP_PROCESS_SLEEP = 4,
};

struct clap_plugin {
  const clap_plugin_descriptor* desc;
  void* plugin_data;
  bool(CLAP_CALL* init)(const clap_plugin* plugin);
  void(CLAP_CALL* destroy)(const clap_plugin* plugin);
  bool(CLAP_CALL* activate)(const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                            uint32_t max_frames_count);
  void(CLAP_CALL* deactivate)(const clap_plugin* plugin);
  bool(CLAP_CALL* start_processing)(const clap_plugin* plugin);
  void(CLAP_CALL* stop_processing)(const clap_plugin* plugin);
  void(CLAP_CALL* reset)(const clap_plugin* plugin);
  clap_process_status(CLAP_CALL* process)(const clap_plugin* plugin, const clap_process* process);
  const void*(CLAP_CALL* get_extension)(const clap_plugin* plugin, const char* id);
  void(CLAP_CALL* on_main_thread)(const clap_plugin* plugin);
};

struct clap_host {
  clap_version clap_version;
  void* host_data;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  const void*(CLAP_CALL* get_extension)(const clap_host* host, const char* extension_id);
  void(CLAP_CALL* request_restart)(const clap_host* host);
  void(CLAP_CALL* request_process)(const clap_host* host);
  void(CLAP_CALL* request_callback)(const clap_host* host);
};

// ---- Events ----

struct clap_event_header {
  uint32_t size;
  uint32_t time;
  uint16_t space_id;
  uint16_t type;
  uint32_t flags;
};

enum : uint32_t { CLAP_EVENT_IS_LIVE = 1u << 0, CLAP_EVENT_DONT_RECORD = 1u << 1 };

enum : uint16_t {
  CLAP_EVENT_NOTE_ON = 0,
  CLAP_EVENT_NOTE_OFF = 1,
  CLAP_EVENT_NOTE_CHOKE = 2,
  CLAP_EVENT_NOTE_END = 3,
  CLAP_EVENT_NOTE_EXPRESSION = 4,
  CLAP_EVENT_PARAM_VALUE = 5,
  CLAP_EVENT_PARAM_MOD = 6,
  CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
  CLAP_EVENT_PARAM_GESTURE_END = 8,
  CLAP_EVENT_TRANSPORT = 9,
  CLAP_EVENT_MIDI = 10,
  CLAP_EVENT_MIDI_SYSEX = 11,
  CLAP_EVENT_MIDI2 = 12,
};

struct clap_event_param_value {
  clap_event_header header;
  clap_id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double value;
};

struct clap_event_param_gesture {
  clap_event_header header;
  clap_id param_id;
};

enum : uint32_t {
  CLAP_TRANSPORT_HAS_TEMPO = 1u << 0,
  CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1u << 1,
  CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1u << 2,
  CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1u << 3,
  CLAP_TRANSPORT_IS_PLAYING = 1u << 4,
  CLAP_TRANSPORT_IS_RECORDING = 1u << 5,
  CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1u << 6,
  CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1u << 7,
};

struct clap_event_transport {
  clap_event_header header;
  uint32_t flags;
  clap_beattime song_pos_beats;
  clap_sectime song_pos_seconds;
  double tempo;
  double tempo_inc;
  clap_beattime loop_start_beats;
  clap_beattime loop_end_beats;
  clap_sectime loop_start_seconds;
  clap_sectime loop_end_seconds;
  clap_beattime bar_start;
  int32_t bar_number;
  uint16_t tsig_num;
  uint16_t tsig_denom;
};

struct clap_input_events {
  void* ctx;
  uint32_t(CLAP_CALL* size)(const clap_input_events* list);
  const clap_event_header*(CLAP_CALL* get)(const clap_input_events* list, uint32_t index);
};

struct clap_output_events {
  void* ctx;
  bool(CLAP_CALL* try_push)(const clap_output_events* list, const clap_event_header* event);
};

// ---- Processing ----

struct clap_audio_buffer {
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;
  uint64_t constant_mask;
};

struct clap_process {
  int64_t steady_time;
  uint32_t frames_count;
  const clap_event_transport* transport;
  const clap_audio_buffer* audio_inputs;
  clap_audio_buffer* audio_outputs;
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const clap_input_events* in_events;
  const clap_output_events* out_events;
};

// ---- Extensions ----

inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";
inline constexpr char CLAP_EXT_STATE[] = "clap.state";
inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";
inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";
inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";
inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
inline constexpr char CLAP_EXT_LOG[] = "clap.log";
inline constexpr char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
inline constexpr char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";
inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

enum : uint32_t {
  CLAP_AUDIO_PORT_IS_MAIN = 1u << 0,
  CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1,
  CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2,
  CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3,
};

struct clap_audio_port_info {
  clap_id id;
  char name[CLAP_NAME_SIZE];
  uint32_t flags;
  uint32_t channel_count;
  const char* port_type;
  clap_id in_place_pair;
};

struct clap_plugin_audio_ports {
  uint32_t(CLAP_CALL* count)(const clap_plugin* plugin, bool is_input);
  bool(CLAP_CALL* get)(const clap_plugin* plugin, uint32_t index, bool is_input, clap_audio_port_info* info);
};

enum : uint32_t {
  CLAP_PARAM_IS_STEPPED = 1u << 0,
  CLAP_PARAM_IS_PERIODIC = 1u << 1,
  CLAP_PARAM_IS_HIDDEN = 1u << 2,
  CLAP_PARAM_IS_READONLY = 1u << 3,
  CLAP_PARAM_IS_BYPASS = 1u << 4,
  CLAP_PARAM_IS_AUTOMATABLE = 1u << 5,
  CLAP_PARAM_IS_MODULATABLE = 1u << 10,
  CLAP_PARAM_REQUIRES_PROCESS = 1u << 15,
  CLAP_PARAM_IS_ENUM = 1u << 16,
};

struct clap_param_info {
  clap_id id;
  uint32_t flags;
  void* cookie;
  char name[CLAP_NAME_SIZE];
  char module[CLAP_PATH_SIZE];
  double min_value;
  double max_value;
  double default_value;
};

struct clap_plugin_params {
  uint32_t(CLAP_CALL* count)(const clap_plugin* plugin);
  bool(CLAP_CALL* get_info)(const clap_plugin* plugin, uint32_t param_index, clap_param_info* param_info);
  bool(CLAP_CALL* get_value)(const clap_plugin* plugin, clap_id param_id, double* out_value);
  bool(CLAP_CALL* value_to_text)(const clap_plugin* plugin, clap_id param_id, double value, char* out_buffer,
                                 uint32_t out_buffer_capacity);
  bool(CLAP_CALL* text_to_value)(const clap_plugin* plugin, clap_id param_id, const char* param_value_text,
                                 double* out_value);
  void(CLAP_CALL* flush)(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out);
};

enum : uint32_t {
  CLAP_PARAM_RESCAN_VALUES = 1u << 0,
  CLAP_PARAM_RESCAN_TEXT = 1u << 1,
  CLAP_PARAM_RESCAN_INFO = 1u << 2,
  CLAP_PARAM_RESCAN_ALL = 1u << 3,
};

struct clap_host_params {
  void(CLAP_CALL* rescan)(const clap_host* host, uint32_t flags);
  void(CLAP_CALL* clear)(const clap_host* host, clap_id param_id, uint32_t flags);
  void(CLAP_CALL* request_flush)(const clap_host* host);
};

struct clap_istream {
  void* ctx;
  int64_t(CLAP_CALL* read)(const clap_istream* stream, void* buffer, uint64_t size);
};

struct clap_ostream {
  void* ctx;
  int64_t(CLAP_CALL* write)(const clap_ostream* stream, const void* buffer, uint64_t size);
};

struct clap_plugin_state {
  bool(CLAP_CALL* save)(const clap_plugin* plugin, const clap_ostream* stream);
  bool(CLAP_CALL* load)(const clap_plugin* plugin, const clap_istream* stream);
};

struct clap_host_state {
  void(CLAP_CALL* mark_dirty)(const clap_host* host);
};

inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
/// The one window interface this build embeds its editor with.
#if defined(_WIN32)
inline constexpr const char* kClapNativeWindowApi = CLAP_WINDOW_API_WIN32;
#else
inline constexpr const char* kClapNativeWindowApi = CLAP_WINDOW_API_X11;
#endif

struct clap_window {
  const char* api;
  union {
    void* cocoa;
    void* uikit;
    unsigned long x11;
    void* win32;
    void* ptr;
  };
};

struct clap_gui_resize_hints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
};

struct clap_plugin_gui {
  bool(CLAP_CALL* is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
  bool(CLAP_CALL* get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
  bool(CLAP_CALL* create)(const clap_plugin* plugin, const char* api, bool is_floating);
  void(CLAP_CALL* destroy)(const clap_plugin* plugin);
  bool(CLAP_CALL* set_scale)(const clap_plugin* plugin, double scale);
  bool(CLAP_CALL* get_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_CALL* can_resize)(const clap_plugin* plugin);
  bool(CLAP_CALL* get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
  bool(CLAP_CALL* adjust_size)(const clap_plugin* plugin, uint32_t* width, uint32_t* height);
  bool(CLAP_CALL* set_size)(const clap_plugin* plugin, uint32_t width, uint32_t height);
  bool(CLAP_CALL* set_parent)(const clap_plugin* plugin, const clap_window* window);
  bool(CLAP_CALL* set_transient)(const clap_plugin* plugin, const clap_window* window);
  void(CLAP_CALL* suggest_title)(const clap_plugin* plugin, const char* title);
  bool(CLAP_CALL* show)(const clap_plugin* plugin);
  bool(CLAP_CALL* hide)(const clap_plugin* plugin);
};

struct clap_host_gui {
  void(CLAP_CALL* resize_hints_changed)(const clap_host* host);
  bool(CLAP_CALL* request_resize)(const clap_host* host, uint32_t width, uint32_t height);
  bool(CLAP_CALL* request_show)(const clap_host* host);
  bool(CLAP_CALL* request_hide)(const clap_host* host);
  void(CLAP_CALL* closed)(const clap_host* host, bool was_destroyed);
};

struct clap_plugin_timer_support {
  void(CLAP_CALL* on_timer)(const clap_plugin* plugin, clap_id timer_id);
};

struct clap_host_timer_support {
  bool(CLAP_CALL* register_timer)(const clap_host* host, uint32_t period_ms, clap_id* timer_id);
  bool(CLAP_CALL* unregister_timer)(const clap_host* host, clap_id timer_id);
};

enum : uint32_t { CLAP_POSIX_FD_READ = 1u << 0, CLAP_POSIX_FD_WRITE = 1u << 1, CLAP_POSIX_FD_ERROR = 1u << 2 };

struct clap_plugin_posix_fd_support {
  void(CLAP_CALL* on_fd)(const clap_plugin* plugin, int fd, uint32_t flags);
};

struct clap_host_posix_fd_support {
  bool(CLAP_CALL* register_fd)(const clap_host* host, int fd, uint32_t flags);
  bool(CLAP_CALL* modify_fd)(const clap_host* host, int fd, uint32_t flags);
  bool(CLAP_CALL* unregister_fd)(const clap_host* host, int fd);
};

struct clap_plugin_latency {
  uint32_t(CLAP_CALL* get)(const clap_plugin* plugin);
};

struct clap_plugin_tail {
  uint32_t(CLAP_CALL* get)(const clap_plugin* plugin);
};

struct clap_host_tail {
  void(CLAP_CALL* changed)(const clap_host* host);
};

struct clap_host_thread_check {
  bool(CLAP_CALL* is_main_thread)(const clap_host* host);
  bool(CLAP_CALL* is_audio_thread)(const clap_host* host);
};

enum : int32_t {
  CLAP_LOG_DEBUG = 0,
  CLAP_LOG_INFO = 1,
  CLAP_LOG_WARNING = 2,
  CLAP_LOG_ERROR = 3,
  CLAP_LOG_FATAL = 4,
  CLAP_LOG_HOST_MISBEHAVING = 5,
  CLAP_LOG_PLUGIN_MISBEHAVING = 6,
};

struct clap_host_log {
  void(CLAP_CALL* log)(const clap_host* host, int32_t severity, const char* msg);
};

enum : uint32_t { CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1 };

struct clap_plugin_preset_load {
  bool(CLAP_CALL* from_location)(const clap_plugin* plugin, uint32_t location_kind, const char* location,
                                 const char* load_key);
};

struct clap_host_preset_load {
  void(CLAP_CALL* on_error)(const clap_host* host, uint32_t location_kind, const char* location,
                            const char* load_key, int32_t os_error, const char* msg);
  void(CLAP_CALL* loaded)(const clap_host* host, uint32_t location_kind, const char* location,
                          const char* load_key);
};

}  // extern "C"

// ---- The layouts of the three targets ----

namespace clap_layout {

#if defined(_WIN32) && !defined(_WIN64)
inline constexpr bool k32 = true;
#else
inline constexpr bool k32 = false;
#endif
constexpr std::size_t Pick(std::size_t on32, std::size_t on64) { return k32 ? on32 : on64; }

static_assert(sizeof(bool) == 1);
static_assert(sizeof(clap_version) == 12 && alignof(clap_version) == 4);
static_assert(sizeof(clap_plugin_entry) == Pick(24, 40));
static_assert(offsetof(clap_plugin_entry, init) == Pick(12, 16));
static_assert(offsetof(clap_plugin_entry, deinit) == Pick(16, 24));
static_assert(offsetof(clap_plugin_entry, get_factory) == Pick(20, 32));
static_assert(sizeof(clap_plugin_factory) == Pick(12, 24));
static_assert(sizeof(clap_plugin_descriptor) == Pick(48, 88));
static_assert(offsetof(clap_plugin_descriptor, id) == Pick(12, 16));
static_assert(offsetof(clap_plugin_descriptor, version) == Pick(36, 64));
static_assert(offsetof(clap_plugin_descriptor, features) == Pick(44, 80));
static_assert(sizeof(clap_plugin) == Pick(48, 96));
static_assert(offsetof(clap_plugin, init) == Pick(8, 16));
static_assert(offsetof(clap_plugin, process) == Pick(36, 72));
static_assert(offsetof(clap_plugin, on_main_thread) == Pick(44, 88));
static_assert(sizeof(clap_host) == Pick(48, 88));
static_assert(offsetof(clap_host, host_data) == Pick(12, 16));
static_assert(offsetof(clap_host, get_extension) == Pick(32, 56));
static_assert(offsetof(clap_host, request_callback) == Pick(44, 80));

static_assert(sizeof(clap_event_header) == 16 && alignof(clap_event_header) == 4);
static_assert(offsetof(clap_event_header, space_id) == 8 && offsetof(clap_event_header, type) == 10);
static_assert(sizeof(clap_event_param_value) == Pick(48, 56));
static_assert(offsetof(clap_event_param_value, cookie) == Pick(20, 24));
static_assert(offsetof(clap_event_param_value, note_id) == Pick(24, 32));
static_assert(offsetof(clap_event_param_value, key) == Pick(32, 40));
static_assert(offsetof(clap_event_param_value, value) == Pick(40, 48));
static_assert(sizeof(clap_event_param_gesture) == 20);
static_assert(sizeof(clap_event_transport) == 104);
static_assert(offsetof(clap_event_transport, song_pos_beats) == 24);
static_assert(offsetof(clap_event_transport, tempo) == 40);
static_assert(offsetof(clap_event_transport, bar_number) == 96);
static_assert(offsetof(clap_event_transport, tsig_denom) == 102);
static_assert(sizeof(clap_input_events) == Pick(12, 24));
static_assert(sizeof(clap_output_events) == Pick(8, 16));

static_assert(sizeof(clap_audio_buffer) == Pick(24, 32));
static_assert(offsetof(clap_audio_buffer, channel_count) == Pick(8, 16));
static_assert(offsetof(clap_audio_buffer, constant_mask) == Pick(16, 24));
static_assert(sizeof(clap_process) == Pick(40, 64));
static_assert(offsetof(clap_process, frames_count) == 8);
static_assert(offsetof(clap_process, transport) == Pick(12, 16));
static_assert(offsetof(clap_process, audio_inputs_count) == Pick(24, 40));
static_assert(offsetof(clap_process, in_events) == Pick(32, 48));
static_assert(offsetof(clap_process, out_events) == Pick(36, 56));

static_assert(sizeof(clap_audio_port_info) == Pick(276, 288));
static_assert(offsetof(clap_audio_port_info, flags) == 260);
static_assert(offsetof(clap_audio_port_info, port_type) == Pick(268, 272));
static_assert(offsetof(clap_audio_port_info, in_place_pair) == Pick(272, 280));
static_assert(sizeof(clap_plugin_audio_ports) == Pick(8, 16));
static_assert(sizeof(clap_param_info) == 1320);
static_assert(offsetof(clap_param_info, name) == Pick(12, 16));
static_assert(offsetof(clap_param_info, module) == Pick(268, 272));
static_assert(offsetof(clap_param_info, min_value) == 1296);
static_assert(offsetof(clap_param_info, default_value) == 1312);
static_assert(sizeof(clap_plugin_params) == Pick(24, 48));
static_assert(sizeof(clap_host_params) == Pick(12, 24));
static_assert(sizeof(clap_istream) == Pick(8, 16) && sizeof(clap_ostream) == Pick(8, 16));
static_assert(sizeof(clap_plugin_state) == Pick(8, 16));
static_assert(sizeof(clap_window) == Pick(8, 16));
static_assert(offsetof(clap_window, x11) == Pick(4, 8));
static_assert(sizeof(clap_gui_resize_hints) == 12);
static_assert(offsetof(clap_gui_resize_hints, aspect_ratio_width) == 4);
static_assert(sizeof(clap_plugin_gui) == Pick(60, 120));
static_assert(sizeof(clap_host_gui) == Pick(20, 40));
static_assert(sizeof(clap_host_timer_support) == Pick(8, 16));
static_assert(sizeof(clap_host_posix_fd_support) == Pick(12, 24));
static_assert(sizeof(clap_host_thread_check) == Pick(8, 16));
static_assert(sizeof(clap_plugin_preset_load) == Pick(4, 8));
static_assert(sizeof(clap_host_preset_load) == Pick(8, 16));

}  // namespace clap_layout
