ardour {
	["type"]    = "dsp",
	name        = "Tavro Test Impulse",
	category    = "Utility",
	license     = "MIT",
	author      = "Veskaro",
	description = [[One impulse of 0.5 a second on every channel, nothing else: the echo test's input.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

local position = 0
local rate = 48000

function dsp_init (sample_rate)
	rate = sample_rate
end

function dsp_run (ins, outs, n_samples)
	for c = 1, #outs do
		local out = outs[c]:array()
		for i = 1, n_samples do
			out[i] = ((position + i - 1) % rate == 0) and 0.5 or 0
		end
	end
	position = position + n_samples
end
