/* The OPC client library the station loads at run time ("WTClient.DLL"): eleven C
 * functions with undecorated export names. A server name is resolved to a loopback address
 * as docs/opc.md describes; every call is one request and one answer on that connection. */
#ifndef WTCLIENT_H
#define WTCLIENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(WTCLIENT_BUILDING)
#define WTCLIENT_API __attribute__((visibility("default")))
#else
#define WTCLIENT_API
#endif

/* The value of an item: empty, a text or an integer. */
enum { WT_VT_EMPTY = 0, WT_VT_STRING = 1, WT_VT_INT = 2 };
#define WT_VARIANT_TEXT_SIZE 256

typedef struct WTVariant {
    int32_t type;
    int32_t intValue;
    /* Zero-terminated; longer texts are cut. */
    char text[WT_VARIANT_TEXT_SIZE];
} WTVariant;

/* 100-nanosecond intervals since 1601-01-01 UTC, split in two halves. */
typedef struct WTFileTime {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
} WTFileTime;

/* A connection handle, or -1 when the server cannot be reached or refuses the name. */
WTCLIENT_API int32_t ConnectOPC(const char* machineName, const char* serverName,
                                int32_t enableBuffering);
/* The group handle, or -1. The rate and dead band are updated to what the server granted. */
WTCLIENT_API int32_t AddOPCGroup(int32_t connection, const char* groupName, int32_t* updateRate,
                                 float* deadBand);
/* How many item names the server offers, or -1. */
WTCLIENT_API int32_t NumberOfOPCItems(int32_t connection);
/* Copies the name (cut to bufferSize - 1 bytes, zero-terminated); 0, or -1 on failure. */
WTCLIENT_API int32_t GetOPCItemName(int32_t connection, int32_t index, char* buffer,
                                    int32_t bufferSize);
/* The item handle, or -1 when the server has no such item. */
WTCLIENT_API int32_t AddOPCItem(int32_t connection, int32_t group, const char* itemName);
/* 0 with the value, its time stamp and quality written; -1 on failure (nothing written). */
WTCLIENT_API int32_t ReadOPCItem(int32_t connection, int32_t group, int32_t item, WTVariant* value,
                                 WTFileTime* timeStamp, int32_t* quality);
/* Days since 1899-12-30 (the fraction is the time of day); 0, or -1 for a null argument. */
WTCLIENT_API int32_t ConvertFileTimeToVBDate(const WTFileTime* fileTime, double* date);
/* 0, or -1 on failure. The last argument is reserved and passed on as it is. */
WTCLIENT_API int32_t WriteOPCItem(int32_t connection, int32_t group, int32_t item,
                                  const WTVariant* value, int32_t reserved);
WTCLIENT_API int32_t RemoveOPCItem(int32_t connection, int32_t group, int32_t item);
WTCLIENT_API int32_t RemoveOPCGroup(int32_t connection, int32_t group);
/* Always closes the local end; 0, or -1 for an unknown connection. */
WTCLIENT_API int32_t DisconnectOPC(int32_t connection);

#ifdef __cplusplus
}
#endif

#endif
