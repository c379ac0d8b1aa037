#pragma once

/// The indexes of the effect's 22 parameters. Kept free of dependencies so that the editor layout
/// can name parameters without including the effect.
enum TavroDelayParam : int {
  kDelayTime = 0,
  kLfoAmount,
  kLfoFrequency,
  kDriftAmount,
  kDriftSpeed,
  kTempoSyncTime,
  kFeedbackAmount,
  kStereoOffset,
  kPanMode,
  kPanning,
  kDuckingAmount,
  kDuckingAttack,
  kDuckingRelease,
  kFilterMode,
  kLowPassCutoff,
  kHighPassCutoff,
  kDriveAmount,
  kDriveMix,
  kDriveFilterCutoff,
  kDriveIterations,
  kDryVolume,
  kWetVolume,
  kNumParams
};

/// The note values of "Tempo sync delay time"; a beat is a quarter note.
enum TempoSyncTime : int {
  kSyncOff = 0,
  kSyncWhole,
  kSyncHalfDotted,
  kSyncHalf,
  kSyncHalfTriplet,
  kSyncQuarterDotted,
  kSyncQuarter,
  kSyncQuarterTriplet,
  kSyncEighthDotted,
  kSyncEighth,
  kSyncEighthTriplet,
  kSyncSixteenthDotted,
  kSyncSixteenth,
  kSyncSixteenthTriplet,
  kSyncThirtySecondDotted,
  kSyncThirtySecond,
  kSyncThirtySecondTriplet,
  kSyncSixtyFourthDotted,
  kSyncSixtyFourth,
  kSyncSixtyFourthTriplet,
  kNumSyncTimes
};

/// The values of "Pan mode".
enum PanMode : int {
  kPanStatic = 0,
  kPanPingPong = 1,
  kPanCircular = 2,
};

/// The values of "Filter mode": the kinds of the feedback filters.
enum FilterKind : int {
  kFilterOnePole = 0,
  kFilterTwoPole = 1,
  kFilterFourPole = 2,
  kFilterStateVariable = 3,
};
