// The effect record that both platforms' fake editors publish: one parameter, "Shade", kept in the
// editor object's `shade`; two inputs and two outputs; processing that does nothing. The editor
// object holds the record as its `record` and is reached through the record's object pointer.
#pragma once

#include "vst/VstAbi.h"

namespace fakeeditor {

template <class Editor>
Editor* FromEffect(AEffect* effect) {
  return static_cast<Editor*>(effect->object);
}

template <class Editor>
void VSTCALLBACK SetShade(AEffect* effect, VstInt32, float value) {
  FromEffect<Editor>(effect)->shade = value;
}

template <class Editor>
float VSTCALLBACK GetShade(AEffect* effect, VstInt32) {
  return FromEffect<Editor>(effect)->shade;
}

inline void VSTCALLBACK ProcessNothing(AEffect*, float**, float**, VstInt32) {}

/// Fills the editor's record and returns it, as VSTPluginMain hands it to the host.
template <class Editor>
AEffect* PublishRecord(Editor* editor, AEffectDispatcherProc dispatch) {
  AEffect& record = editor->record;
  record.magic = kEffectMagic;
  record.dispatcher = dispatch;
  record.process = ProcessNothing;
  record.processReplacing = ProcessNothing;
  record.setParameter = SetShade<Editor>;
  record.getParameter = GetShade<Editor>;
  record.numParams = 1;
  record.numInputs = 2;
  record.numOutputs = 2;
  record.flags = effFlagsHasEditor | effFlagsCanReplacing;
  record.object = editor;
  record.uniqueID = VstFourCC("FkEd");
  return &record;
}

}  // namespace fakeeditor
