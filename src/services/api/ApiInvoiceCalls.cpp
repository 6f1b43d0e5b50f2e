/*
 * Loads the invoice list with its totals and the single invoice that a receipt shows. Each load
 * fetches a reply and hands it to a separate reading function, which gives either a model or a
 * message to show. The receipt path also shares state with StorageService: a confirmed answer is
 * stored there under the invoice id and read back when a later request brings no usable body.
 * Fresh and stored bodies go through the same extraction, so both must keep the same shape.
 */
#include "services/api/ApiInvoiceCalls.h"

#include "models/RecordId.h"

#include "models/ListTextRead.h"
#include "services/StorageService.h"

QCoro::Task<ApiAnswer<InvoiceList>> ApiInvoiceCalls::loadInvoiceList(QString search, QString status)
{
    // "all" becomes an empty status, the same as passing none, while any other value goes out
    // unchanged.
    const QueryList query{{QStringLiteral("search"), search},
                          {QStringLiteral("status"), status == QLatin1String("all") ? QString() : status}};
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/invoices"), query));
    // Made before it is awaited: GCC 12 destroys a closure in the co_await expression twice.
    auto reading = ApiRequest::readAnswer(reply.body.size(), [reply] { return readInvoiceList(reply); });
    co_return co_await std::move(reading);
}

ApiAnswer<InvoiceList> ApiInvoiceCalls::readInvoiceList(const HttpReply &reply)
{
    const QString what = QStringLiteral("invoices");
    if (reply.statusIn({200})) {
        // The usual shape in one walk of the text; anything else is decoded below.
        ListTextRead::Result<InvoiceModel> read = ListTextRead::invoices(reply.body);
        if (read.outcome == ListTextRead::Outcome::Rows) {
            InvoiceList list;
            list.invoices = std::move(read.rows);
            // The rows must already have been moved into the list, because fromStats is given them
            // beside the stats. An answer without stats passes an empty object.
            list.totals = InvoiceTotals::fromStats(read.stats.value_or(QJsonObject()), list.invoices);
            return ApiAnswer<InvoiceList>::success(std::move(list));
        }
    }
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    // A missing "success" is accepted here; only a literal false, a status other than 200 or a
    // body that is no JSON object gives the load failure text.
    if (!body || body->value(QLatin1String("success")) == QJsonValue(false))
        return ApiAnswer<InvoiceList>::failure(ApiRequest::loadFailureText(reply, what));
    if (auto list = InvoiceList::fromBody(*body))
        return ApiAnswer<InvoiceList>::success(std::move(*list));
    return ApiAnswer<InvoiceList>::failure(ApiRequest::unreadableAnswerText(what));
}

namespace {

// The invoice of a detail body, with the letterhead that comes beside it.
std::optional<InvoiceModel> invoiceOfDetail(const QJsonObject &body)
{
    const QJsonValue data = body.value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonObject dataObject = data.toObject();
    const QJsonValue nested = dataObject.value(QLatin1String("invoice"));
    // Without a nested "invoice" object, "data" itself is taken as the invoice.
    QJsonObject invoice = nested.isObject() ? nested.toObject() : dataObject;
    const QJsonValue branding = dataObject.value(QLatin1String("lab_branding"));
    // insert replaces a letterhead the invoice already carries, so the one beside it wins. Without
    // one beside it, the invoice stays as it came.
    if (branding.isObject())
        invoice.insert(QStringLiteral("lab_branding"), branding);
    return InvoiceModel::fromJson(invoice);
}

} // namespace

QCoro::Task<ApiAnswer<ApiInvoiceCalls::ReceiptInvoice>> ApiInvoiceCalls::loadReceiptInvoice(RecordId invoiceId)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/invoices/%1").arg(invoiceId.text()));
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    co_return readReceiptInvoice(reply, invoiceId);
}

ApiAnswer<ApiInvoiceCalls::ReceiptInvoice> ApiInvoiceCalls::readReceiptInvoice(const HttpReply &reply, RecordId invoiceId)
{
    const QString what = QStringLiteral("the invoice");
    // A 200 with a JSON object is final, even when it reports failure or cannot be read as an
    // invoice: the stored copy below is not consulted then.
    if (const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt) {
        if (body->value(QLatin1String("success")) == QJsonValue(false))
            return ApiAnswer<ReceiptInvoice>::failure(ApiRequest::loadFailureText(reply, what));
        const std::optional<InvoiceModel> fresh = invoiceOfDetail(*body);
        if (!fresh)
            return ApiAnswer<ReceiptInvoice>::failure(ApiRequest::unreadableAnswerText(what));
        // Stored only after the invoice was read and only when "success" is literally true, so an
        // unreadable answer never replaces a good copy. The whole body is kept, because
        // invoiceOfDetail needs "data" again when the copy is read.
        if (body->value(QLatin1String("success")) == QJsonValue(true))
            StorageService::cacheInvoiceData(invoiceId.value(), *body);
        return ApiAnswer<ReceiptInvoice>::success(ReceiptInvoice{*fresh, false});
    }
    // A stored copy that gives no invoice is passed over, and the message then describes the
    // failed request, not the copy.
    if (const auto copy = StorageService::getCachedInvoiceData(invoiceId.value()))
        if (const std::optional<InvoiceModel> stored = invoiceOfDetail(*copy))
            return ApiAnswer<ReceiptInvoice>::success(ReceiptInvoice{*stored, true});
    return ApiAnswer<ReceiptInvoice>::failure(ApiRequest::loadFailureText(reply, what));
}
