#pragma once

// THistoryObject: one place of the main window's back and forward navigation:
// the main tab and the catalogue page that were shown, and what the page
// records about the place inside it (a page-specific payload it owns).

#include <memory>

class THistoryPayload
{
public:
    virtual ~THistoryPayload() = default;
};

class THistoryObject
{
public:
    THistoryObject() = default;
    THistoryObject(const THistoryObject &) = delete;
    THistoryObject &operator=(const THistoryObject &) = delete;

    THistoryPayload *Payload() const { return m_payload.get(); }
    // Frees the previous payload and takes the new one (null allowed).
    void SetPayload(std::unique_ptr<THistoryPayload> payload) { m_payload = std::move(payload); }

    int MainTab = 0;
    int Page = 0;
    // The main window filled the item: a place worth recording.
    bool Recorded = false;

private:
    std::unique_ptr<THistoryPayload> m_payload;
};
