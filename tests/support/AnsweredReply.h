#pragma once
#include "services/api/ApiRequest.h"

// A 200 answer carrying the body, as if the server had just sent it.
inline HttpReply answered(const QByteArray &body)
{
    HttpReply reply;
    reply.answered = true;
    reply.status = 200;
    reply.body = body;
    return reply;
}
