#pragma once

/// How a parameter value is given: normalised to 0..1 through the shape, or in the parameter's own units.
enum class IValueScale { Normalised, OwnUnits };
