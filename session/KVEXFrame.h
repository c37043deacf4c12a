// The KVEX frame, the unit on the wire in both directions: a 4-byte big-endian
// length L, then L bytes of one API package. Every frame size and every reading
// or writing of the length word comes from here.
#ifndef SESSION_KVEXFRAME_H
#define SESSION_KVEXFRAME_H

#include <cstdint>

// Bytes of the length word in front of a package.
const unsigned int KVEX_FRAME_PREFIX = 4;
// Largest package a frame may carry; a longer length drops the session.
const unsigned int KVEX_MAX_PACKAGE = 8188;
// Largest frame: the length word and the largest package.
const unsigned int KVEX_MAX_FRAME = KVEX_FRAME_PREFIX + KVEX_MAX_PACKAGE;

// The length word at p.
inline uint32_t KVEXGetFrameLength(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return (static_cast<uint32_t>(u[0]) << 24) | (static_cast<uint32_t>(u[1]) << 16) |
           (static_cast<uint32_t>(u[2]) << 8) | static_cast<uint32_t>(u[3]);
}

// Writes the length word n at p.
inline void KVEXPutFrameLength(char* p, uint32_t n)
{
    p[0] = static_cast<char>(n >> 24);
    p[1] = static_cast<char>(n >> 16);
    p[2] = static_cast<char>(n >> 8);
    p[3] = static_cast<char>(n);
}

#endif
