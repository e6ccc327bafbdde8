// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/settings.h"

#include <algorithm>

#include "support/ini/password_scramble.h"
#include "support/ini/qel_ini_file.h"

namespace kardomel {

// Every read passes the current value as its default, so a key the file lacks keeps what the
// caller put into Settings.
void LoadSettings(const std::string& path, bool full, TSettings& s, TSecretStore* secrets) {
  TqelIniFile ini(path);
  // Placement, pane sizes, folders and the delete option are read only by the full load.
  if (full) {
    s.WindowState = ini.ReadInteger("FrmMain", "WindowState", s.WindowState);
    s.Left = ini.ReadInteger("FrmMain", "Left", s.Left);
    s.Top = ini.ReadInteger("FrmMain", "Top", s.Top);
    s.Width = ini.ReadInteger("FrmMain", "Width", s.Width);
    s.Height = ini.ReadInteger("FrmMain", "Height", s.Height);
    s.SplitClient = ini.ReadInteger("Window", "SplitClient", s.SplitClient);
    s.SplitSrc = ini.ReadInteger("Window", "SplitSrc", s.SplitSrc);
    s.SplitDst = ini.ReadInteger("Window", "SplitDst", s.SplitDst);
    s.Src = ini.ReadString("Paths", "Src", s.Src);
    s.Dst = ini.ReadString("Paths", "Dst", s.Dst);
    s.Delete = ini.ReadBool("Options", "Delete", s.Delete);
    s.SrcDst = ini.ReadBool("Paths", "SrcDst", s.SrcDst);
  }
  TOptions& o = s.Options;
  o.Hints = ini.ReadBool("Window", "Hints", o.Hints);
  o.KdmFile = ini.ReadBool("Window", "KdmFile", o.KdmFile);
  s.Batch = ini.ReadBool("Options", "Batch", s.Batch);
  o.GridLines = ini.ReadBool("Options", "GridLines", o.GridLines);
  o.SendTo = ini.ReadBool("Options", "SendTo", o.SendTo);
  o.Automatic = ini.ReadBool("Options", "Automatic", o.Automatic);
  o.KittSel = ini.ReadBool("Options", "KittSel", o.KittSel);
  o.KittFolder = ini.ReadString("Paths", "KittFolder", o.KittFolder);
  o.SplitSel = ini.ReadBool("Options", "SplitSel", o.SplitSel);
  o.SplitFolder = ini.ReadString("Paths", "SplitFolder", o.SplitFolder);
  o.DstSize = ini.ReadString("Options", "DstSize", o.DstSize);
  // The key holds the inverse: true means low compression, so both the default passed in and the
  // value read are negated.
  o.Zip.HighCompression = !ini.ReadBool("Options", "RadLoCompress", !o.Zip.HighCompression);
  o.Zip.StorePaths = ini.ReadBool("Options", "ChkDirNames", o.Zip.StorePaths);
  o.Zip.Sfx = ini.ReadBool("Options", "ChkSfx", o.Zip.Sfx);
  o.Zip.Encrypt = ini.ReadBool("Options", "ChkEncrypt", o.Zip.Encrypt);
  // The default is scrambled before it goes in and the result unscrambled, so a missing key gives
  // back the current password unchanged.
  o.Zip.Password =
      UnscrambleText(ini.ReadString("Options", "EdtPsw", ScrambleText(o.Zip.Password)));
  // A password from the secret store overrides the file's; nullopt leaves the file's value in
  // place.
  if (secrets != nullptr)
    if (std::optional<std::string> stored = secrets->Load()) o.Zip.Password = *stored;
  o.Checksums = ini.ReadBool("Options", "Checksums", o.Checksums);
  o.ShellScript = ini.ReadBool("Options", "ShellScript", o.ShellScript);
  // The name read is passed to ZipEncryptionOf along with the current value.
  o.Zip.Encryption =
      ZipEncryptionOf(ini.ReadString("Options", "Encryption", ZipEncryptionName(o.Zip.Encryption)),
                      o.Zip.Encryption);
  // Out-of-range values are pulled into 0..100: 150 becomes 100, -5 becomes 0.
  o.Recovery = std::clamp(ini.ReadInteger("Options", "Recovery", o.Recovery), 0, 100);
}

void SaveSettings(const std::string& path, const TSettings& s, TSecretStore* secrets) {
  TqelIniFile ini(path);
  // Writes collect in memory from here; only UpdateFile at the end touches the file.
  ini.BeginUpdate();
  ini.WriteInteger("FrmMain", "WindowState", s.WindowState);
  // Left..Height are left as the file had them while the window is not normal.
  if (s.WindowState == 0) {
    ini.WriteInteger("FrmMain", "Left", s.Left);
    ini.WriteInteger("FrmMain", "Top", s.Top);
    ini.WriteInteger("FrmMain", "Width", s.Width);
    ini.WriteInteger("FrmMain", "Height", s.Height);
  }
  ini.WriteInteger("Window", "SplitClient", s.SplitClient);
  ini.WriteInteger("Window", "SplitSrc", s.SplitSrc);
  ini.WriteInteger("Window", "SplitDst", s.SplitDst);
  const TOptions& o = s.Options;
  ini.WriteBool("Window", "Hints", o.Hints);
  ini.WriteBool("Window", "KdmFile", o.KdmFile);
  ini.WriteBool("Options", "Batch", s.Batch);
  ini.WriteBool("Options", "GridLines", o.GridLines);
  ini.WriteBool("Options", "SendTo", o.SendTo);
  ini.WriteBool("Options", "Automatic", o.Automatic);
  ini.WriteBool("Options", "KittSel", o.KittSel);
  ini.WriteString("Paths", "KittFolder", o.KittFolder);
  ini.WriteBool("Options", "SplitSel", o.SplitSel);
  ini.WriteString("Paths", "SplitFolder", o.SplitFolder);
  ini.WriteString("Options", "DstSize", o.DstSize);
  ini.WriteBool("Options", "Delete", s.Delete);
  ini.WriteBool("Options", "RadLoCompress", !o.Zip.HighCompression);
  ini.WriteBool("Options", "ChkDirNames", o.Zip.StorePaths);
  ini.WriteBool("Options", "ChkSfx", o.Zip.Sfx);
  ini.WriteBool("Options", "ChkEncrypt", o.Zip.Encrypt);
  // Save runs even for an empty password, which clears the stored one; when no store exists or
  // Save fails, the scrambled password goes into the file instead.
  const bool kept = secrets != nullptr && secrets->Save(o.Zip.Password);
  // When the store took the password, EdtPsw is written empty so no older scrambled copy stays in
  // the file.
  ini.WriteString("Options", "EdtPsw", kept ? std::string() : ScrambleText(o.Zip.Password));
  // Keys that came later stay at the end of their section.
  ini.WriteBool("Options", "Checksums", o.Checksums);
  ini.WriteBool("Options", "ShellScript", o.ShellScript);
  ini.WriteString("Options", "Encryption", ZipEncryptionName(o.Zip.Encryption));
  ini.WriteInteger("Options", "Recovery", o.Recovery);
  ini.WriteString("Paths", "Src", s.Src);
  ini.WriteString("Paths", "Dst", s.Dst);
  ini.WriteBool("Paths", "SrcDst", s.SrcDst);
  // Replaces the file with everything written since BeginUpdate.
  ini.UpdateFile();
}

}  // namespace kardomel
