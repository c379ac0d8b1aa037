-- A headless session: a stereo track with one impulse a second, then the plug-in under test,
-- exported to a WAV file. Environment: TAVRO_SESSION_DIR (an empty folder), TAVRO_EXPORT_NAME,
-- TAVRO_AUTOMATE ("1": the wet volume is automated to silence from 1.5 s on).
local dir = os.getenv("TAVRO_SESSION_DIR")
local name = os.getenv("TAVRO_EXPORT_NAME")
local automate = os.getenv("TAVRO_AUTOMATE") == "1"

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_device_name("Silence")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(512)
AudioEngine:start(false)

local s = create_session(dir, "vst3", 48000)
assert(s, "no session")
local track = s:new_audio_track(2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
                                ARDOUR.TrackMode.Normal, true):front()
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
local impulse = ARDOUR.LuaAPI.new_luaproc(s, "Tavro Test Impulse")
assert(not impulse:isnil(), "no impulse generator")
track:add_processor_by_index(impulse, 0, nil, true)
local plugin = ARDOUR.LuaAPI.new_plugin(s, "Tavro Delay", ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "no Tavro Delay")
track:add_processor_by_index(plugin, 1, nil, true)
-- No drift, so that the echo comes back exactly after the delay time.
ARDOUR.LuaAPI.set_processor_param(plugin, 3, 0)
print("parameter 0", ARDOUR.LuaAPI.get_processor_param(plugin, 0))

if automate then
  local insert = plugin:to_insert()
  local control = insert:plugin(0):parameter_label(21)
  print("automating", control)
  local ac = insert:to_automatable():automation_control(
    Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, 21), false)
  local list = ac:alist()
  list:add(Temporal.timepos_t(0), ac:get_value(), false, true)
  list:add(Temporal.timepos_t(72000), ac:get_value(), false, true)
  list:add(Temporal.timepos_t(72001), 0, false, true)
  ac:set_automation_state(ARDOUR.AutoState.Play)
end

local export = s:simple_export()
export:set_name(name)
export:set_folder(dir)
export:set_range(0, 96000)
export:set_preset("75969a1c-3133-4694-864b-a1fa50e43348")
assert(export:run_export(), "export failed")
s:save_state("", false, false, false, false, false)
close_session()
print("exported")
