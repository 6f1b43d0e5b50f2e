#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "models/FinanceEntryDraft.h"
#include "models/FinancialsModel.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <optional>

// Income and expenses.
class ApiFinanceCalls {
public:
    ApiFinanceCalls() = delete;

    // ---- Typed forms, for the financials state object and its forms ----------------------
    using Ledger = ::Ledger;

    // The totals and both ledgers, or the message to show.
    static QCoro::Task<ApiAnswer<FinancialsModel>> loadFinancials();
    static ApiAnswer<FinancialsModel> readFinancials(const HttpReply &reply);

    // Adds an entry (no id) or changes the entry with `id`; the draft builds the body. Any
    // 2xx answer is done unless its body says {"success": false}. A new entry moves money
    // and carries `key` as its Idempotency-Key (a new key when empty), so that an entry sent
    // again is recorded once. A draft that is not valid (an amount not known) is refused
    // with kEntryNotValid, and nothing is sent.
    static inline const QString &kEntryNotValid = FinanceEntryDraft::notValidText;
    static QCoro::Task<WriteOutcome> saveEntry(Ledger ledger, std::optional<RecordId> id, FinanceEntryDraft draft,
                                               QString key = {});
    // A new entry's request as sent before (its body as the draft built it), with its key.
    static QCoro::Task<WriteOutcome> addEntry(Ledger ledger, QJsonObject body, QString key);
    static QCoro::Task<WriteOutcome> deleteEntry(Ledger ledger, RecordId id);
};
