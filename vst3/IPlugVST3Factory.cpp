/*
 * Tells a VST3 host which plug-in class the module offers and makes instances of it. A host gets
 * the shared object, reads the factory and class descriptions, then passes the class ID it found
 * to createInstance. The three class descriptions build on one another: getClassInfoUnicode widens
 * the result of getClassInfo2, which extends that of getClassInfo, so a name or ID changed at the
 * bottom reaches all three. The reference count is the one piece of state the object itself holds.
 */
#include "vst3/IPlugVST3Factory.h"

#include <cstdio>

#include "core/IEffectFactory.h"
#include "core/IPlugBase.h"
#include "core/ITextCopy.h"
#include "vst3/IPlugVST3.h"
#include "vst3/Vst3ClassId.h"
#include "vst3/Vst3Text.h"

namespace {

constexpr char kVendorUrl[] = "";
constexpr char kVendorEmail[] = "";

// "1.0.0" from a version packed major << 16 | minor << 8 | patch.
void FormatVersion(char (&out)[64], int32_t packed) noexcept {
  // Shifts bind tighter than the mask, so each part is moved down first and then cut to one byte:
  // 0x00010203 gives "1.2.3". The longest result, "255.255.255", fits the 64 characters with room
  // to spare.
  std::snprintf(out, sizeof out, "%d.%d.%d", packed >> 16 & 0xFF, packed >> 8 & 0xFF, packed & 0xFF);
}

}  // namespace

IPlugVST3Factory* IPlugVST3Factory::Shared() noexcept {
  static IPlugVST3Factory factory;
  factory.addRef();
  return &factory;
}

// Answers to four IDs with one pointer, which works because the interfaces form a single chain of
// bases. An unknown ID sets the result to null and leaves the count alone; a known one adds a
// reference that the caller must release.
Vst3::tresult IPlugVST3Factory::queryInterface(const uint8_t* iid, void** obj) noexcept {
  if (!obj) return Vst3::kInvalidArgument;
  const bool known = Vst3::SameUid(iid, Vst3::kFUnknownIid) || Vst3::SameUid(iid, Vst3::kIPluginFactoryIid) ||
                     Vst3::SameUid(iid, Vst3::kIPluginFactory2Iid) || Vst3::SameUid(iid, Vst3::kIPluginFactory3Iid);
  *obj = known ? this : nullptr;
  if (!known) return Vst3::kNoInterface;
  addRef();
  return Vst3::kResultOk;
}

uint32_t IPlugVST3Factory::addRef() noexcept { return mReferences.fetch_add(1) + 1; }

uint32_t IPlugVST3Factory::release() noexcept {
  // Static storage: the count goes down but the factory stays for the next GetPluginFactory.
  uint32_t count = mReferences.load();
  // A failed exchange reloads count, so the loop retries with the current value. It stops at zero:
  // a surplus release returns 0 instead of wrapping the unsigned count to 4294967295.
  while (count > 0 && !mReferences.compare_exchange_weak(count, count - 1)) {
  }
  return count > 0 ? count - 1 : 0;
}

Vst3::tresult IPlugVST3Factory::getFactoryInfo(Vst3::PFactoryInfo* info) noexcept {
  if (!info) return Vst3::kInvalidArgument;
  *info = Vst3::PFactoryInfo{};
  CopyText(info->vendor, EffectIdentity().vendorName);
  CopyText(info->url, kVendorUrl);
  CopyText(info->email, kVendorEmail);
  info->flags = Vst3::kFactoryUnicode;
  return Vst3::kResultOk;
}

int32_t IPlugVST3Factory::countClasses() noexcept { return 1; }

Vst3::tresult IPlugVST3Factory::getClassInfo(int32_t index, Vst3::PClassInfo* info) noexcept {
  if (!info || index != 0) return Vst3::kInvalidArgument;
  *info = Vst3::PClassInfo{};
  info->cid = kTavroDelayClassId;
  info->cardinality = Vst3::kManyInstances;
  CopyText(info->category, Vst3::kAudioModuleClass);
  CopyText(info->name, EffectIdentity().effectName);
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3Factory::getClassInfo2(int32_t index, Vst3::PClassInfo2* info) noexcept {
  if (!info || index != 0) return Vst3::kInvalidArgument;
  // The result needs no check, as the index and a valid pointer have already been established
  // above.
  Vst3::PClassInfo basic{};
  getClassInfo(index, &basic);
  *info = Vst3::PClassInfo2{};
  info->cid = basic.cid;
  info->cardinality = basic.cardinality;
  CopyText(info->category, basic.category);
  CopyText(info->name, basic.name);
  // The processor and the controller share one object: it cannot be distributed.
  info->classFlags = 0;
  CopyText(info->subCategories, kCategory);
  CopyText(info->vendor, EffectIdentity().vendorName);
  FormatVersion(info->version, EffectIdentity().version);
  CopyText(info->sdkVersion, kSdkVersion);
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3Factory::getClassInfoUnicode(int32_t index, Vst3::PClassInfoW* info) noexcept {
  if (!info || index != 0) return Vst3::kInvalidArgument;
  // Filled in narrow text first, then copied field by field; the category and subcategories stay
  // narrow in the wide structure too.
  Vst3::PClassInfo2 narrow{};
  getClassInfo2(index, &narrow);
  *info = Vst3::PClassInfoW{};
  info->cid = narrow.cid;
  info->cardinality = narrow.cardinality;
  CopyText(info->category, narrow.category);
  CopyUtf16(info->name, narrow.name);
  info->classFlags = narrow.classFlags;
  CopyText(info->subCategories, narrow.subCategories);
  CopyUtf16(info->vendor, narrow.vendor);
  CopyUtf16(info->version, narrow.version);
  CopyUtf16(info->sdkVersion, narrow.sdkVersion);
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3Factory::createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) noexcept {
  if (!obj) return Vst3::kInvalidArgument;
  *obj = nullptr;
  if (!Vst3::SameUid(cid, kTavroDelayClassId)) return Vst3::kNoInterface;
  IPlugVST3* plug = IPlugVST3::Create();
  if (!plug) return Vst3::kOutOfMemory;
  // A failed query adds no reference, so the release below then drops the last one; the result is
  // kept in a local to outlive the object.
  const Vst3::tresult result = plug->queryInterface(iid, obj);
  // The creation reference goes: the caller holds the queried one, or the plug-in is gone.
  plug->release();
  return result;
}

Vst3::tresult IPlugVST3Factory::setHostContext(Vst3::FUnknown* context) noexcept {
  IPlugVST3::SetFactoryContext(context);
  return Vst3::kResultOk;
}
