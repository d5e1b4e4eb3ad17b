// The codec name tables: FourCCs of video streams and wave format tags of audio streams.
// Both are sorted by key for the binary search in FourCC.cpp.

#include "mediainfo/FourCCTable.h"

namespace qv {

// Table of video codec names keyed by FourCC as a little-endian 32-bit number, so the first
// character is the low byte. FourCCName looks values up here by binary search, so entries must
// stay in ascending numeric key order. Because the last character is the high byte, that order is
// by the fourth character first, then the third, and so on, not alphabetical by code. A new entry
// goes where its number falls, not where its text would sort. Several keys share one text; each
// key maps to exactly one text.
const std::array<CodecName, kFourCCNameCount>& FourCCNames() {
    // The table is static constexpr, so it is built at compile time with no run-time
    // initialisation. The returned reference stays valid for the whole program. More initialisers
    // than kFourCCNameCount do not compile. Keys must match exactly, so a code differing only in
    // letter case needs its own entry.
    static constexpr std::array<CodecName, kFourCCNameCount> table{{
        {0x00424752, "Full Frames (Uncompressed)"},                      // RGB\0
        {0x00424944, "Full Frames (Uncompressed)"},                      // DIB\0
        {0x00434D53, "Apple Graphics (SMC)"},                            // SMC\0
        {0x00435644, "Apple DV (DVC)"},                                  // DVC\0
        {0x00454C52, "Apple Animation (RLE)"},                           // RLE\0
        {0x004E4149, "Intel Indeo 4 (IAN)"},                             // IAN\0
        {0x00574152, "Full Frames (Uncompressed)"},                      // RAW\0
        {0x00585652, "Intel RDX (RVX)"},                                 // RVX\0
        {0x20003859, "Simple grayscale video"},                          // "Y8", a zero byte, a space
        {0x302E3151, "Q-Team QPEG 1.0"},                                 // Q1.0
        {0x30303859, "Simple grayscale video"},                          // Y800
        {0x3030544E, "NewTek LightWave HDTV YUV with alpha"},            // NT00
        {0x30315652, "RealVideo 1.0"},                                   // RV10
        {0x30315653, "Sorenson Media Video R1"},                         // SV10
        {0x30315654, "Tecomac Low-Bit Rate Codec"},                      // TV10
        {0x30315742, "Data Translation Broadway MPEG Capture"},          // BW10
        {0x30323449, "Intel Indeo 4 YUV 4:2:0"},                         // I420
        {0x30323454, "Toshiba YUV 4:2:0"},                               // T420
        {0x30324D54, "Duck TrueMotion 2.0"},                             // TM20
        {0x30325254, "Duck TrueMotion RT 2.0"},                          // TR20
        {0x30325442, "Conexant Prosumer Video"},                         // BT20
        {0x30325652, "RealVideo G2"},                                    // RV20
        {0x30335056, "On2 VP3"},                                         // VP30
        {0x30335649, "Intel Indeo Video 3"},                             // IV30
        {0x30335652, "RealVideo 8"},                                     // RV30
        {0x30345649, "Intel Indeo Video 4"},                             // IV40
        {0x30355644, "Matrox DVCPRO50 codec"},                           // DV50
        {0x30355649, "Intel Indeo Video 5"},                             // IV50
        {0x30355844, "DivX 5.0 codec"},                                  // DX50
        {0x30363248, "Intel ITU H.26x conferencing"},                    // H260
        {0x30445552, "Rududu video codec"},                              // RUD0
        {0x304B4C45, "Elsa graphics card codec"},                        // ELK0
        {0x30514B45, "Elsa graphics card quick codec"},                  // EKQ0
        {0x30535044, "DPS Reality Motion JPEG"},                         // DPS0
        {0x3053564E, "nVidia GeForce texture (NVS)"},                    // NVS0
        {0x3054564E, "nVidia GeForce texture (NVT)"},                    // NVT0
        {0x30564933, "3ivx MPEG-4 based codec"},                         // 3IV0
        {0x30564C58, "NetXL Video Decoder"},                             // XLV0
        {0x31313259, "Packed YUV with Y sampled at every second pixel"}, // Y211
        {0x31313459, "YUV 4:1:1 packed"},                                // Y411
        {0x31325249, "Intel Indeo 2.1"},                                 // IR21
        {0x31325452, "Intel Indeo 2.1 (RT21)"},                          // RT21
        {0x31335056, "On2 VP3.1"},                                       // VP31
        {0x31335649, "Intel Indeo Video 3"},                             // IV31
        {0x31345041, "AngelPotion Definitive (hacked MS MPEG-4 V3)"},    // AP41
        {0x31345649, "Intel Indeo Video 4"},                             // IV41
        {0x31345949, "LEAD Technologies interlaced Y41P"},               // IY41
        {0x31363244, "DEC H.261"},                                       // D261
        {0x31363248, "Intel ITU H.261"},                                 // H261
        {0x3136324D, "Microsoft H.261"},                                 // M261
        {0x31363256, "Lucent VX2000S"},                                  // V261
        {0x31424D44, "Matrox Rainbow Runner hardware Motion JPEG"},      // DMB1
        {0x31465646, "Iterated Systems Fractal Video Frame"},            // FVF1
        {0x3147504D, "FFmpeg-1"},                                        // MPG1
        {0x314D4950, "Pegasus Imaging PIM1"},                            // PIM1
        {0x314E544E, "Nogatech Video Compression 1"},                    // NTN1
        {0x31515653, "Sorenson Video"},                                  // SVQ1
        {0x31524356, "ATI Video Codec 1"},                               // VCR1
        {0x3153534D, "Windows Screen Video"},                            // MSS1
        {0x31535644, "DV compressed in SD (SDL)"},                       // DVS1
        {0x3153564E, "nVidia GeForce texture (NVS)"},                    // NVS1
        {0x3154564E, "nVidia GeForce texture (NVT)"},                    // NVT1
        {0x31545844, "DirectX Compressed Texture (DXT1)"},               // DXT1
        {0x31555949, "IEEE 1394 12-bit 4:1:1 YUV"},                      // IYU1
        {0x31564933, "3ivx Delta 1.0 to 3.5"},                           // 3IV1
        {0x31564944, "DivX ;-) MPEG-4 V1 (FFmpeg)"},                     // DIV1
        {0x31564956, "Vivo H.263"},                                      // VIV1
        {0x31564C56, "VideoLogic VLCAP"},                                // VLV1
        {0x31564D57, "Windows Media Video 7"},                           // WMV1
        {0x31564E57, "Winnov Hardware Compression"},                     // WNV1
        {0x31565341, "Asus Video V1"},                                   // ASV1
        {0x31565445, "eTreppid Video Codec"},                            // ETV1
        {0x3156554E, "NuppelVideo"},                                     // NUV1
        {0x3156574D, "Aware Motion Wavelets"},                           // MWV1
        {0x3158544D, "Matrox MTX codec"},                                // MTX1
        {0x31585644, "Lucent DVX1000SP Video Decoder"},                  // DVX1
        {0x32314343, "Intel YUV12 codec (CC12)"},                        // CC12
        {0x3231434D, "ATI Motion Compensation Format (MC12)"},           // MC12
        {0x32314359, "Intel YUV12 codec"},                               // YC12
        {0x32315659, "YVU 4:2:0 planar (YV12)"},                         // YV12
        {0x32323453, "Tekram VideoCap C210 YUV 4:2:2"},                  // S422
        {0x32323456, "Vitec Multimedia 24 bit YUV 4:2:2"},               // V422
        {0x32323459, "Direct copy of UYVY (ADS Technologies)"},          // Y422
        {0x32335649, "Intel Indeo Video 3"},                             // IV32
        {0x3234504D, "Microsoft MPEG-4 V2"},                             // MP42
        {0x32345649, "Intel Indeo Video 4"},                             // IV42
        {0x32363248, "Intel ITU H.26x conferencing"},                    // H262
        {0x32424D44, "Paradigm Motion JPEG"},                            // DMB2
        {0x32455644, "InSoft DVE-2 Videoconferencing"},                  // DVE2
        {0x3247504D, "FFmpeg-1"},                                        // MPG2
        {0x324D4950, "Pegasus Imaging PIM2"},                            // PIM2
        {0x32524356, "ATI Video Codec 2"},                               // VCR2
        {0x32525541, "AuraVision Aura 2 codec YUV 4:2:2"},               // AUR2
        {0x3253344D, "Microsoft MPEG-4 (M4S2)"},                         // M4S2
        {0x3253564E, "nVidia GeForce texture (NVS)"},                    // NVS2
        {0x3254564E, "nVidia GeForce texture (NVT)"},                    // NVT2
        {0x32545844, "DirectX Compressed Texture (DXT2)"},               // DXT2
        {0x32555949, "IEEE 1394 24-bit 4:4:4 YUV"},                      // IYU2
        {0x32564933, "3ivx Delta 4.0"},                                  // 3IV2
        {0x32564944, "DivX ;-) MPEG-4 V2 (hacked MS MPEG-4 V2)"},        // DIV2
        {0x32564956, "Vivo H.263 V2"},                                   // VIV2
        {0x32564D57, "Windows Media Video 8"},                           // WMV2
        {0x32565341, "Asus Video V2"},                                   // ASV2
        {0x32565445, "eTreppid Video Codec"},                            // ETV2
        {0x32575650, "Pegasus Imaging Wavelet Compression"},             // PVW2
        {0x3258544D, "Matrox MTX codec"},                                // MTX2
        {0x32585644, "Lucent DVX2000S Video Decoder"},                   // DVX2
        {0x32595559,
         "YUV 4:2:2 as for UYVY but with different component ordering within the u_int32 macropixel"}, // YUY2
        {0x325A5153, "Microsoft VXTreme Video Codec V2"},                                              // SQZ2
        {0x33315652, "RealVideo 1.3"},                                                                 // RV13
        {0x33335649, "Intel Indeo Video 3"},                                                           // IV33
        {0x3334504D, "Microsoft MPEG-4 V3"},                                                           // MP43
        {0x33345649, "Intel Indeo Video 4"},                                                           // IV43
        {0x33363244, "DEC H.263"},                                                                     // D263
        {0x33363248, "Intel ITU H.263"},                                                               // H263
        {0x33363249, "Intel ITU H.263 (I263)"},                                                        // I263
        {0x3336324D, "Microsoft H.263"},                                                               // M263
        {0x33363255, "UB Video StreamForce H.263"},                                                    // U263
        {0x33363258, "Xirlink H.263"},                                                                 // X263
        {0x3347504D, "FFmpeg DivX ;-) (MS MPEG-4 V3)"},                                                // MPG3
        {0x33515653, "Sorenson Video 3"},                                                              // SVQ3
        {0x33524356, "ATI VCR codec"},                                                                 // VCR3
        {0x3353564E, "nVidia GeForce texture (NVS)"},                                                  // NVS3
        {0x3354564E, "nVidia GeForce texture (NVT)"},                                                  // NVT3
        {0x33545844, "DirectX Compressed Texture (DXT3)"},                                             // DXT3
        {0x33564944, "DivX ;-) MPEG-4 Low-Motion"},                                                    // DIV3
        {0x3358544D, "Matrox MTX codec"},                                                              // MTX3
        {0x33585644, "Lucent DVX3000S Video Decoder"},                                                 // DVX3
        {0x34335649, "Intel Indeo Video 3"},                                                           // IV34
        {0x34345649, "Intel Indeo Video 4"},                                                           // IV44
        {0x34363248, "H.264"},                                                                         // H264
        {0x34454C52, "Run Length Encoded 4 bpp RGB"},                                                  // RLE4
        {0x3447504D, "Microsoft MPEG-4 V1"},                                                           // MPG4
        {0x34504D52, "Sigma Designs REALmagic MPEG-4"},                                                // RMP4
        {0x34524356, "ATI VCR codec"},                                                                 // VCR4
        {0x3453564E, "nVidia GeForce texture (NVS)"},                                                  // NVS4
        {0x3454564E, "nVidia GeForce texture (NVT)"},                                                  // NVT4
        {0x34545844, "DirectX Compressed Texture (DXT4)"},                                             // DXT4
        {0x34564944, "DivX ;-) MPEG-4 Fast-Motion"},                                                   // DIV4
        {0x3458544D, "Matrox MTX codec"},                                                              // MTX4
        {0x35325644, "Matrox DVCPRO codec"},                                                           // DV25
        {0x35335649, "Intel Indeo Video 3"},                                                           // IV35
        {0x35345649, "Intel Indeo Video 4"},                                                           // IV45
        {0x35353656, "Vitec Multimedia 16 bit YUV 4:2:2 (6:5:5)"},                                     // V655
        {0x35363248, "Intel ITU H.26x conferencing"},                                                  // H265
        {0x35524356, "ATI VCR codec"},                                                                 // VCR5
        {0x3553564E, "nVidia GeForce texture (NVS)"},                                                  // NVS5
        {0x3554564E, "nVidia GeForce texture (NVT)"},                                                  // NVT5
        {0x35545844, "DirectX Compressed Texture (DXT5)"},                                             // DXT5
        {0x35564944, "DivX ;-) MPEG-4 (DIV5)"},                                                        // DIV5
        {0x3558544D, "Matrox MTX codec"},                                                              // MTX5
        {0x36335649, "Intel Indeo Video 3"},                                                           // IV36
        {0x36345649, "Intel Indeo Video 4"},                                                           // IV46
        {0x36363248, "Intel ITU H.26x conferencing"},                                                  // H266
        {0x36524356, "ATI VCR codec"},                                                                 // VCR6
        {0x36564944, "DivX ;-) MPEG-4 (DIV6)"},                                                        // DIV6
        {0x3658544D, "Matrox MTX codec"},                                                              // MTX6
        {0x37335649, "Intel Indeo Video 3"},                                                           // IV37
        {0x37345649, "Intel Indeo Video 4"},                                                           // IV47
        {0x37363248, "Intel ITU H.26x conferencing"},                                                  // H267
        {0x37524356, "ATI VCR codec"},                                                                 // VCR7
        {0x3758544D, "Matrox MTX codec"},                                                              // MTX7
        {0x38335649, "Intel Indeo Video 3"},                                                           // IV38
        {0x38345649, "Intel Indeo Video 4"},                                                           // IV48
        {0x38363248, "Intel ITU H.26x conferencing"},                                                  // H268
        {0x38454C52, "Run Length Encoded 8 bpp RGB"},                                                  // RLE8
        {0x38524356, "ATI VCR codec"},                                                                 // VCR8
        {0x38565559, "Winnov Caviar YUV8"},                                                            // YUV8
        {0x3858544D, "Matrox MTX codec"},                                                              // MTX8
        {0x39335649, "Intel Indeo Video 3"},                                                           // IV39
        {0x39345649, "Intel Indeo Video 4"},                                                           // IV49
        {0x39363248, "Intel ITU H.26x conferencing"},                                                  // H269
        {0x39524356, "ATI VCR codec"},                                                                 // VCR9
        {0x39555659, "Brooktree YVU9 raw planar"},                                                     // YVU9
        {0x39565559, "Intel YUV9"},                                                                    // YUV9
        {0x3958544D, "Matrox MTX codec"},                                                              // MTX9
        {0x41324D54, "Duck TrueMotion Archiver 2.0"},                                                  // TM2A
        {0x41424752, "Raw RGB with alpha"},                                                            // RGBA
        {0x4143524D, "FAST Multimedia Martin Regen Codec"},                                            // MRCA
        {0x414C5043, "Weitek YUV 4:2:0 planar"},                                                       // CPLA
        {0x414D5644, "Darim Vision DVMPEG"},                                                           // DVMA
        {0x41504A4D, "Pinnacle Motion JPEG with alpha channel"},                                       // MJPA
        {0x41525541, "AuraVision Aura 1 codec YUV 4:1:1"},                                             // AURA
        {0x41565453, "ST Microelectronics CMOS imager data (Bayer)"},                                  // STVA
        {0x41575246, "SoftLab-Nsk Forward Motion JPEG with alpha channel"},                            // FRWA
        {0x415A5052, "Apple Video 16 bit (road pizza)"},                                               // RPZA
        {0x42313459, "YUV 4:1:1 planar"},                                                              // Y41B
        {0x42323459, "YUV 4:2:2 planar"},                                                              // Y42B
        {0x42494C5A, "Lossless codec (ZIP compression, ZLIB)"},                                        // ZLIB
        {0x424C4349, "InSoft CellB Videoconferencing"},                                                // ICLB
        {0x42504A4D, "Motion JPEG format B"},                                                          // MJPB
        {0x42565453, "ST Microelectronics CMOS imager data (nudged Bayer)"},                           // STVB
        {0x43324A4D, "Morgan Multimedia Motion JPEG2000"},                                             // MJ2C
        {0x43325954, "Trident Decompression Driver (TY2C)"},                                           // TY2C
        {0x43434453, "Sun Digital Camera Codec"},                                                      // SDCC
        {0x43434643, "Digital Processing Systems Perception Motion JPEG"},                             // CFCC
        {0x43435354, "TechSmith Screen Capture Codec"},                                                // TSCC
        {0x43494D54, "TeraLogic Motion Intraframe Codec (TMIC)"},                                      // TMIC
        {0x434C4641, "Autodesk Animator FLC (256 color)"},                                             // AFLC
        {0x434C5053, "Splash Studios ACM audio codec"},                                                // SPLC
        {0x434D4653, "CrystalNet Surface Fitting Method"},                                             // SFMC
        {0x43534141, "Autodesk Animator codec"},                                                       // AASC
        {0x43534D53, "Radius proprietary (SMSC)"},                                                     // SMSC
        {0x43535044, "DPS PAR Motion JPEG"},                                                           // DPSC
        {0x43545844, "DirectX Texture Compression"},                                                   // DXTC
        {0x43564257, "Winbond W9960"},                                                                 // WBVC
        {0x43564443, "Canopus DV codec"},                                                              // CDVC
        {0x43564450, "I-O Data DVC-10 Digital Video"},                                                 // PDVC
        {0x43564C49, "Intel Layered Video"},                                                           // ILVC
        {0x43564D4B, "Karl Morton's Video Codec"},                                                     // KMVC
        {0x4356534D, "Microsoft Video 1"},                                                             // MSVC
        {0x43565442, "Conexant Composite Video"},                                                      // BTVC
        {0x43565445, "eTreppid Video Codec (ETVC)"},                                                   // ETVC
        {0x43565453, "ST Microelectronics CMOS imager data (bunched)"},                                // STVC
        {0x4441454C, "LEAD Video Codec"},                                                              // LEAD
        {0x44485644, "DV 1125 lines at 30 Hz or 1250 lines at 25 Hz"},                                 // DVHD
        {0x44495643, "Cinepak by Radius YUV 4:2:2"},                                                   // CVID
        {0x44495658, "XviD MPEG-4 codec"},                                                             // XVID
        {0x444F4355, "eMajix ClearVideo"},                                                             // UCOD
        {0x44534D53, "Radius proprietary (SMSD)"},                                                     // SMSD
        {0x44535644, "Sony Digital Video (DV) 525 or 625 lines"},                                      // DVSD
        {0x4456444D, "MicroDVD video (hacked MS MPEG-4)"},                                             // MDVD
        {0x44565344, "Microsoft DirectShow DV"},                                                       // DSVD
        {0x44575246, "SoftLab-Nsk Forward Motion JPEG"},                                               // FRWD
        {0x454C524D, "Microsoft Run Length Encoding"},                                                 // MRLE
        {0x47455047, "Motion JPEG (GPEG)"},                                                            // GPEG
        {0x4745504A, "Still Image JPEG DIB"},                                                          // JPEG
        {0x4745504D, "Chromatic MPEG-1 Video I-frame"},                                                // MPEG
        {0x47455051, "Q-Team QPEG 1.1"},                                                               // QPEG
        {0x4745505A, "Metheus Video Zipper"},                                                          // ZPEG
        {0x47495053, "Radius Spigot"},                                                                 // SPIG
        {0x474E504D, "Motion PNG"},                                                                    // MPNG
        {0x47504A43, "Creative Labs WebCam JPEG"},                                                     // CJPG
        {0x47504A49, "Intergraph JPEG"},                                                               // IJPG
        {0x47504A4C, "LEAD Motion JPEG"},                                                              // LJPG
        {0x47504A4D, "IBM Motion JPEG including Huffman Tables"},                                      // MJPG
        {0x47504A53, "CUseeMe Networks Motion JPEG"},                                                  // SJPG
        {0x47504A57, "AverMedia Winbond JPEG"},                                                        // WJPG
        {0x47504D41, "Array VideoONE MPEG"},                                                           // AMPG
        {0x47504D58, "Xing MPEG (I-frame only)"},                                                      // XMPG
        {0x485A534D, "Lossless codec (ZIP compression, MSZH)"},                                        // MSZH
        {0x49444743, "Microsoft Office 97 Camcorder Video"},                                           // CGDI
        {0x4947504D, "Sigma Designs MPEG"},                                                            // MPGI
        {0x494C4641, "Autodesk Animator FLI (256 color)"},                                             // AFLI
        {0x494D4541, "Array VideoONE MPEG1-I Capture"},                                                // AEMI
        {0x49544C55, "IBM Ultimotion"},                                                                // ULTI
        {0x4956414E, "nAVI video codec (hacked MS MPEG-4)"},                                           // NAVI
        {0x4A445641, "Avid Motion JPEG"},                                                              // AVDJ
        {0x4A4D4950, "Pegasus Imaging Lossless JPEG"},                                                 // PIMJ
        {0x4A4D5654, "Truevision Field Encoded Motion JPEG"},                                          // TVMJ
        {0x4B315856, "Lucent VX1000S Video Codec"},                                                    // VX1K
        {0x4B325856, "Lucent VX2000S Video Codec"},                                                    // VX2K
        {0x4B435544, "Duck TrueMotion 1.0"},                                                           // DUCK
        {0x4B4E4942, "RAD Game Tools Bink Video"},                                                     // BINK
        {0x4B594D43, "Colorgraph CMYK"},                                                               // CMYK
        {0x4C47504A, "DIVIO JPEG Light"},                                                              // JPGL
        {0x4C584956, "Miro/Pinnacle Video XL"},                                                        // VIXL
        {0x4D41434D, "ATI Motion Compensation Format (MCAM)"},                                         // MCAM
        {0x4D414843, "Winnov Caviara Champagne"},                                                      // CHAM
        {0x4D414857, "Microsoft Video 1 (WHAM)"},                                                      // WHAM
        {0x4D415243, "Microsoft Video 1"},                                                             // CRAM
        {0x4D494E41, "Intel RDX"},                                                                     // ANIM
        {0x4D4D5650, "PacketVideo MPEG-4"},                                                            // PVMM
        {0x4D4F4456, "VDOnet VDOWave"},                                                                // VDOM
        {0x4D56534C, "Vianet Lighting Strike Vmail (streaming)"},                                      // LSVM
        {0x4E305954, "Trident Decompression Driver"},                                                  // TY0N
        {0x4E325954, "Trident Decompression Driver"},                                                  // TY2N
        {0x4E525641, "Avid Motion JPEG (AVRn)"},                                                       // AVRN
        {0x4F4D4850, "IBM Photomotion"},                                                               // PHMO
        {0x4F564956, "Vivo H.263 V2.00"},                                                              // VIVO
        {0x50313459, "Conexant YUV 4:1:1 packed"},                                                     // Y41P
        {0x50435345, "Eidos Escape"},                                                                  // ESCP
        {0x50435644, "Sony DVCPRO"},                                                                   // DVCP
        {0x50464956, "Virtual Frame API codec (VFAPI)"},                                               // VIFP
        {0x504A4C46, "D-Vision Field Encoded Motion JPEG"},                                            // FLJP
        {0x50535856, "Lucent VX1000SP Video Codec"},                                                   // VXSP
        {0x50565559, "YCbCr 4:2:2 10-bit (YUVP)"},                                                     // YUVP
        {0x50565955, "Evans & Sutherland YCbCr 4:2:2 10-bit"},                                         // UYVP
        {0x51455051, "Q-Team QPEG 1.1 (QPEQ)"},                                                        // QPEQ
        {0x52434D48, "Rendition Motion Compensation Format (HMCR)"},                                   // HMCR
        {0x524A4C43, "Cirrus Logic YUV 4 pixels"},                                                     // CLJR
        {0x524F4749, "Power DVD"},                                                                     // IGOR
        {0x52505A41, "Apple QuickTime video (AZPR)"},                                                  // AZPR
        {0x52524D48, "Rendition Motion Compensation Format (HMRR)"},                                   // HMRR
        {0x52564C49, "ITU-T H.263+ (ILVR)"},                                                           // ILVR
        {0x52594241, "Kensington ABYR codec"},                                                         // ABYR
        {0x5334504D, "Microsoft MPEG-4 (hacked MS MPEG-4)"},                                           // MP4S
        {0x53444956, "Vitec Multimedia YUV 4:2:2 CCIR 601"},                                           // VIDS
        {0x53454D4D, "Matrox MPEG-2 I-frame"},                                                         // MMES
        {0x534D4C54, "TeraLogic Motion Intraframe Codec (TLMS)"},                                      // TLMS
        {0x53564149, "Intel Interleaved Audio-Video"},                                                 // IAVS
        {0x54313459, "Conexant YUV 4:1:1 with transparency"},                                          // Y41T
        {0x54323459, "Conexant YUV 4:2:2 with transparency"},                                          // Y42T
        {0x54424752, "Raw RGB with transparency"},                                                     // RGBT
        {0x54434456, "Vitec Multimedia Video Maker Pro DIB"},                                          // VDCT
        {0x544C5743, "Microsoft Color WLT DIB"},                                                       // CWLT
        {0x544C5747, "Microsoft Greyscale WLT DIB"},                                                   // GWLT
        {0x544F4D54, "Horizons Technology TrueMotion Video Compression"},                              // TMOT
        {0x54534C54, "TeraLogic Motion Intraframe Codec (TLST)"},                                      // TLST
        {0x54575246, "SoftLab-Nsk Forward Motion JPEG with alpha (FRWT)"},                             // FRWT
        {0x55575246, "SoftLab-Nsk Forward Uncompressed Video"},                                        // FRWU
        {0x55594648, "Huffman Lossless Codec (HuffYUV)"},                                              // HFYU
        {0x55595659, "YUV 4:2:2 with byte order Y0 V Y1 U"},                                           // YVYU
        {0x56324D45, "Etymonix MPEG-2 I-frame"},                                                       // EM2V
        {0x5634504D, "Microsoft MPEG-4 (hacked MS MPEG-4)"},                                           // MP4V
        {0x56435442, "Conexant Composite Video Codec"},                                                // BTCV
        {0x56445049, "I-O Data Giga AVI DV"},                                                          // IPDV
        {0x564E5559, "Nvidia YUY2 packed 4:2:2"},                                                      // YUNV
        {0x564E5955, "Nvidia UYVY packed 4:2:2"},                                                      // UYNV
        {0x56534D53, "WorldConnect Wavelet Video"},                                                    // SMSV
        {0x56555943, "Creative Labs YUV"},                                                             // CYUV
        {0x56555949, "Intel Indeo iYUV 4:2:0"},                                                        // IYUV
        {0x56564750, "Radius Video Vision"},                                                           // PGVV
        {0x56595549, "LEAD Technologies interlaced UYVY"},                                             // IUYV
        {0x56595559, "Canopus YUV format"},                                                            // YUYV
        {0x57415249, "Intel Uncompressed YUV"},                                                        // IRAW
        {0x57465646, "ff MPEG-4 based on XviD"},                                                       // FVFW
        {0x574F4456, "VDOnet VDOLive"},                                                                // VDOW
        {0x575A4C47, "Motion LZW"},                                                                    // GLZW
        {0x58324D54, "Duck TrueMotion 2X"},                                                            // TM2X
        {0x584E4957, "Winnov Software Compression"},                                                   // WINX
        {0x58504756, "Alaris VideoGramPix"},                                                           // VGPX
        {0x58564933, "3ivx MPEG-4 codec"},                                                             // 3IVX
        {0x58564944, "OpenDivX (DivX 4.0 and later)"},                                                 // DIVX
        {0x58565341, "Asus Video 2.0"},                                                                // ASVX
        {0x58565453, "ST Microelectronics CMOS imager data (extended)"},                               // STVX
        {0x59555943, "ATI YUV (CYUY)"},                                                                // CYUY
        {0x59565453, "ST Microelectronics CMOS imager data (with correction data)"},                   // STVY
        {0x59565955,
         "YUV 4:2:2 (Y sample at every pixel, U and V sampled at every second pixel horizontally)"}, // UYVY
        {0x5A455650, "Horizons Technology PowerEZ"},                                                 // PVEZ
        {0x5A544456, "Darim Vision VideoTizer YUV"},                                                 // VDTZ
    }};
    // Checked at compile time: an entry added out of order stops the build instead of making the
    // binary search in FourCC.cpp miss keys.
    static_assert(IsSortedByKey(table));
    // Callers get the one shared instance; nothing copies or changes it.
    return table;
}

// Table of audio codec names keyed by wave format tag, a 16-bit value held in 32 bits.
// WaveFormatName searches it by binary search after refusing negative values, so keys must stay in
// ascending numeric order.
const std::array<CodecName, kWaveFormatNameCount>& WaveFormatNames() {
    // Built at compile time like the FourCC table. Some tags share a text, and the entry for tag 0
    // is reached only by a direct WaveFormatName(0), because CompressionName returns empty for 0.
    static constexpr std::array<CodecName, kWaveFormatNameCount> table{{
        {0x0000, "Unknown Wave"},
        {0x0001, "PCM"},
        {0x0002, "ADPCM"},
        {0x0003, "IEEE Float"},
        {0x0004, "Compaq VSELP"},
        {0x0005, "IBM CVSD"},
        {0x0006, "Microsoft A-Law"},
        {0x0007, "Microsoft mu-Law"},
        {0x0008, "Microsoft DTS"},
        {0x0010, "OKI ADPCM"},
        {0x0011, "Intel DVI ADPCM (IMA ADPCM)"},
        {0x0012, "Videologic MediaSpace ADPCM"},
        {0x0013, "Sierra Semiconductor ADPCM"},
        {0x0014, "Antex Electronics G.723 ADPCM"},
        {0x0015, "DSP Solutions DigiSTD"},
        {0x0016, "DSP Solutions DigiFIX"},
        {0x0017, "Dialogic OKI ADPCM"},
        {0x0018, "Media Vision ADPCM"},
        {0x0019, "Hewlett-Packard CU codec"},
        {0x0020, "Yamaha ADPCM"},
        {0x0021, "Speech Compression Sonarc"},
        {0x0022, "DSP Group TrueSpeech"},
        {0x0023, "Echo Speech SC1"},
        {0x0024, "Virtual Music AudioFile AF36"},
        {0x0025, "Audio Processing Technology APTX"},
        {0x0026, "Virtual Music AudioFile AF10"},
        {0x0027, "Aculab Prosody 1612"},
        {0x0028, "Merging Technologies LRC"},
        {0x0030, "Dolby Labs AC2"},
        {0x0031, "Microsoft GSM 6.10"},
        {0x0032, "Microsoft MSNAudio"},
        {0x0033, "Antex Electronics ADPCME"},
        {0x0034, "Control Resources VQLPC"},
        {0x0035, "DSP Solutions DigiREAL"},
        {0x0036, "DSP Solutions DigiADPCM"},
        {0x0037, "Control Resources CR10"},
        {0x0038, "Natural MicroSystems VBX ADPCM"},
        {0x0039, "Crystal Semiconductor IMA ADPCM"},
        {0x003A, "Echo Speech SC3"},
        {0x003B, "Rockwell ADPCM"},
        {0x003C, "Rockwell DigiTalk"},
        {0x003D, "Xebec Multimedia Solutions"},
        {0x0040, "Antex Electronics G.721 ADPCM"},
        {0x0041, "Antex Electronics G.728 CELP"},
        {0x0042, "Microsoft MSG723"},
        {0x0043, "IBM AVC ADPCM"},
        {0x0050, "MPEG1 Layer 1,2"},
        {0x0052, "InSoft RT24"},
        {0x0053, "InSoft PAC"},
        {0x0055, "MPEG1 Layer-3"},
        {0x0059, "Lucent G.723"},
        {0x0060, "Cirrus Logic"},
        {0x0061, "ESS Technology ESPCM"},
        {0x0062, "Voxware"},
        {0x0063, "Canopus ATRAC"},
        {0x0064, "G.726 ADPCM (APICOM, Dictaphone)"},
        {0x0065, "APICOM G.722 ADPCM"},
        {0x0066, "Microsoft DSAT"},
        {0x0067, "Microsoft DSAT Display"},
        {0x0069, "Voxware Byte Aligned"},
        {0x0070, "Voxware AC8"},
        {0x0071, "Voxware AC10"},
        {0x0072, "Voxware AC16"},
        {0x0073, "Voxware AC20"},
        {0x0074, "Voxware MetaVoice"},
        {0x0075, "Voxware MetaSound"},
        {0x0076, "Voxware RT29HW"},
        {0x0077, "Voxware VR12"},
        {0x0078, "Voxware VR18"},
        {0x0079, "Voxware TQ40"},
        {0x0080, "Softsound"},
        {0x0081, "Voxware TQ60"},
        {0x0082, "Microsoft MSRT24"},
        {0x0083, "AT&T G.729A"},
        {0x0084, "Motion Pixels MVI MV12"},
        {0x0085, "DataFusion Systems G.726"},
        {0x0086, "DataFusion Systems GSM 6.10"},
        {0x0088, "ISIAudio (Iterated Systems, AT&T Labs)"},
        {0x0089, "OnLive! Technologies"},
        {0x0091, "Siemens Business Communications SBC24"},
        {0x0092, "Sonic Foundry Dolby AC3 SPDIF"},
        {0x0093, "MediaSonic G.723"},
        {0x0094, "Aculab Prosody 8 kbps"},
        {0x0097, "ZyXEL ADPCM"},
        {0x0098, "Philips LPCBB"},
        {0x0099, "Studer Professional Audio Packed"},
        {0x00A0, "Malden Electronics PhonyTalk"},
        {0x0100, "Rhetorex ADPCM"},
        {0x0101, "BeCubed IRAT"},
        {0x0111, "Vivo G.723"},
        {0x0112, "Vivo Siren"},
        {0x0123, "Digital Equipment G.723"},
        {0x0125, "Sanyo LD ADPCM"},
        {0x0130, "Sipro Lab ACELP.net"},
        {0x0131, "Sipro Lab ACELP 4800"},
        {0x0132, "Sipro Lab ACELP 8V3"},
        {0x0133, "Sipro Lab G.729"},
        {0x0134, "Sipro Lab G.729A"},
        {0x0135, "Sipro Lab Kelvin"},
        {0x0140, "G.726 ADPCM (APICOM, Dictaphone)"},
        {0x0150, "Qualcomm PureVoice"},
        {0x0151, "Qualcomm HalfRate"},
        {0x0155, "Ring Zero Systems TUB GSM"},
        {0x0160, "DivX WMA Audio V1"},
        {0x0161, "DivX WMA Audio V2"},
        {0x0165, "Windows Media Audio"},
        {0x0200, "Creative Labs ADPCM"},
        {0x0202, "Creative Labs FastSpeech8"},
        {0x0203, "Creative Labs FastSpeech10"},
        {0x0210, "UHER Informatic ADPCM"},
        {0x0220, "Quarterdeck"},
        {0x0230, "I-Link Worldwide VC"},
        {0x0240, "Aureal Raw Sport"},
        {0x0250, "Interactive Products HSX"},
        {0x0251, "Interactive Products RPELP"},
        {0x0260, "Consistent Software CS2"},
        {0x0270, "Sony ATRAC3 (SCX)"},
        {0x0300, "Fujitsu FM Towns Snd"},
        {0x0400, "Brooktree Digital"},
        {0x0401, "Intel Music Coder (IMC)"},
        {0x0450, "QDesign Music"},
        {0x0680, "AT&T Labs VME VMPCM"},
        {0x0681, "AT&T Labs TPC"},
        {0x1000, "Olivetti GSM"},
        {0x1001, "Olivetti ADPCM"},
        {0x1002, "Olivetti CELP"},
        {0x1003, "Olivetti SBC"},
        {0x1004, "Olivetti OPR"},
        {0x1100, "Lernout & Hauspie codec"},
        {0x1101, "Lernout & Hauspie CELP"},
        {0x1102, "Lernout & Hauspie SBC8"},
        {0x1103, "Lernout & Hauspie SBC12"},
        {0x1104, "Lernout & Hauspie SBC16"},
        {0x1400, "Norris Communications"},
        {0x1401, "ISIAudio (Iterated Systems, AT&T Labs)"},
        {0x1500, "Soundspace Musicompress"},
        {0x181C, "Voxware RT24 speech"},
        {0x1FC4, "NCT Soft ALF2CD ACM"},
        {0x2000, "FAST Multimedia AG DVM (Dolby AC3)"},
        {0x2001, "Dolby AC3 Encoded"},
        {0x6740, "Ogg Vorbis"},
        {0x674F, "Ogg Vorbis (mode 1)"},
        {0x6750, "Ogg Vorbis (mode 2)"},
        {0x6751, "Ogg Vorbis (mode 3)"},
        {0x676F, "Ogg Vorbis (mode 1+)"},
        {0x6770, "Ogg Vorbis (mode 2+)"},
        {0x6771, "Ogg Vorbis (mode 3+)"},
        {0xFFFE, "Extensible wave format"},
        {0xFFFF, "In Development / Unregistered"},
    }};
    // Guards the ascending key order that the binary search depends on; an entry in the wrong
    // place fails the build.
    static_assert(IsSortedByKey(table));
    // Returns the single static instance; its lifetime is the whole program.
    return table;
}

} // namespace qv
