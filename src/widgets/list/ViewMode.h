#pragma once

// How a list page shows its rows.
enum class ViewMode { Table, Cards };
