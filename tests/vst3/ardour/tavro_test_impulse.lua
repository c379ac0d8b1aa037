ardour {
  ["type"] = "dsp",
  name = "Tavro Test Impulse",
  category = "Utility",
  license = "MIT",
  author = "Tavro Delay tests",
  description = "Silence with one full-scale impulse at the start of every quarter second, on every channel"
}

function dsp_ioconfig ()
  return { { audio_in = 2, audio_out = 2 } }
end

local rate = 48000
local position = 0

function dsp_init (sample_rate)
  rate = sample_rate
end

function dsp_run (ins, outs, n_samples)
  for c = 1, #outs do
    local out = outs[c]:array()
    for i = 1, n_samples do
      out[i] = ((position + i - 1) % (rate // 4) == 0) and 1.0 or 0.0
    end
  end
  position = position + n_samples
end
