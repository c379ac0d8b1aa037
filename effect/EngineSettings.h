#pragma once

/// The parameter values as one processing call uses them, in their own units: all but "Filter
/// mode", which the engine follows through SwitchFilterKind. The plugin lock is held for the whole
/// call, so none of them can change within it; the engine reads them from here instead of from
/// the parameter table. Enumerated and integer values are truncated toward zero, as the engine
/// uses them.
struct EngineSettings {
  double delayTime = 0.2;          ///< seconds, when no note value is selected
  double lfoAmount = 0.0;
  double lfoFrequency = 2.0;       ///< hertz
  double driftAmount = 0.001;
  double driftSpeed = 1.0;
  int tempoSync = 0;               ///< TempoSyncTime; 0 is off
  double feedback = 0.5;
  double stereoOffset = 0.0;
  int panMode = 0;                 ///< PanMode
  double panning = 0.0;            ///< radians
  double duckingAmount = 0.0;
  double duckingAttack = 10.0;     ///< per second
  double duckingRelease = 10.0;    ///< per second
  double lowPassCutoff = 0.75;
  double highPassCutoff = 0.001;
  double driveAmount = 0.1;
  double driveMix = 1.0;
  double driveFilterCutoff = 1.0;
  int driveIterations = 1;
  double dryVolume = 1.0;
  double wetVolume = 0.5;
};
