#pragma once
#include "models/RecordId.h"
#include "models/FinanceEntryDraft.h"
#include "models/FinancialsModel.h"
#include "services/api/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <optional>

// Income and expenses.
class ApiFinanceCalls {
public:
    ApiFinanceCalls() = delete;

    // ---- Typed forms, for the financials state object and its forms ----------------------
    enum class Ledger { income, expense };

    // The totals and both ledgers, or the message to show.
    static QCoro::Task<ApiAnswer<FinancialsModel>> loadFinancials();
    static ApiAnswer<FinancialsModel> readFinancials(const HttpReply &reply);

    // Adds an entry (no id) or changes the entry with `id`; the draft builds the body. Any
    // 2xx answer is done unless its body says {"success": false}.
    static QCoro::Task<WriteOutcome> saveEntry(Ledger ledger, std::optional<RecordId> id, FinanceEntryDraft draft);
    static QCoro::Task<WriteOutcome> deleteEntry(Ledger ledger, RecordId id);
};
