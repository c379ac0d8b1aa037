#pragma once

/// The plug-in library's own module handle, recorded when the operating system loads the library
/// (the Windows DLL entry) and read by the editor to find its bitmap resources. Null until recorded;
/// on Linux nothing records it. Any thread; the value is published atomically.
void* ModuleHandle() noexcept;

/// Records the module handle; called once at library load.
void SetModuleHandle(void* handle) noexcept;
