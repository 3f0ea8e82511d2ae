#pragma once
// The version-information calls of Win32 (GetFileVersionInfoSizeA, GetFileVersionInfoA,
// VerQueryValueA) over our own reader of PE and ELF modules. Text values come out as UTF-8.

#include "platform/WinTypes.h"

#include <vector>

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

// Size of the buffer GetFileVersionInfoA needs for the file; 0 when it has no readable version
// information. The handle is always set to 0, as on Win32.
DWORD GetFileVersionInfoSizeA(const char* lptstrFilename, DWORD* lpdwHandle);

// Fills lpData (dwLen bytes, at least the size above) with the file's version information.
BOOL GetFileVersionInfoA(const char* lptstrFilename, DWORD dwHandle, DWORD dwLen, void* lpData);

// Looks up "\" (VS_FIXEDFILEINFO), "\VarFileInfo\Translation" or "\StringFileInfo\<key>\<name>"
// in a buffer from GetFileVersionInfoA; names compare case-insensitively. Text comes out as a
// zero-terminated UTF-8 string with *puLen its length in bytes without the terminator, so that a
// present but empty value is found with length 0; binary values have their length in bytes.
// The buffer is written to: text is converted into a part of it kept for that.
BOOL VerQueryValueA(void* pBlock, const char* lpSubBlock, void** lplpBuffer, unsigned* puLen);

// The buffer GetFileVersionInfoA fills, made from a block that was already read.
std::vector<BYTE> MakeVersionInfoBuffer(const std::vector<BYTE>& block);
