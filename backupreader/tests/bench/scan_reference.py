#!/usr/bin/python3
"""The plain reference the scan benchmark measures the library against.

    scan_reference.py BACKUP_FOLDER messages|calls|contacts

Finds the database through the backup's file naming, runs the library's
queries with the standard library's sqlite3 and prints the same JSON that
`backupreader-cli scan` prints.  Names are put to numbers by exact text
only, dates are local; text hidden in attributedBody and the files of
attachments are not looked for (the benchmark's data has neither).
"""
import hashlib
import json
import math
import os
import sqlite3
import sys
import time

MAC_EPOCH = 978307200


def stored_file(folder, domain, path):
    name = hashlib.sha1(f"{domain}-{path}".encode()).hexdigest()
    for candidate in (os.path.join(folder, name[:2], name), os.path.join(folder, name)):
        if os.path.isfile(candidate):
            return candidate
    return None


def open_db(folder, domain, path):
    found = stored_file(folder, domain, path)
    if found is None:
        return None
    db = sqlite3.connect(f"file:{found}?mode=ro&immutable=1", uri=True)
    db.text_factory = lambda b: b.decode("utf-8", "replace")
    return db


def local(seconds):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(seconds))


def mac_date(seconds):
    return local(MAC_EPOCH + seconds)


def birthday(text):
    if not text:
        return ""
    try:
        return time.strftime("%Y-%m-%d", time.gmtime(MAC_EPOCH + math.floor(float(text))))
    except ValueError:
        return text[:10] if len(text) >= 10 and text[4] == "-" and text[7] == "-" else text


def columns(db, table):
    return [row[1] for row in db.execute(f"pragma table_info({table})")]


def contacts(folder):
    db = open_db(folder, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb")
    if db is None:
        return []
    persons = {}
    for row in db.execute(
            "select rowid, (ifnull(First,'')||' '|| ifnull(Middle,'')|| ' ' || ifnull(Last,'')),Organization,"
            "Department,Note,Birthday,JobTitle,Nickname,CreationDate from ABPerson"):
        persons[row[0]] = {
            "id": row[0], "name": " ".join(row[1].split()) or row[2] or "", "organization": row[2] or "",
            "department": row[3] or "", "note": row[4] or "", "birthday": birthday(row[5]),
            "jobTitle": row[6] or "", "nickName": row[7] or "",
            "creationDate": mac_date(int(row[8])) if row[8] not in (None, "") else "", "properties": []}
    for record, label, value in db.execute(
            "select  m.record_id, l.value as type,m.value from ABMultiValue m left join "
            "ABMultiValueLabel l on l.rowid=m.label"):
        if record in persons:
            label = label or ""
            if label.startswith("_$!<") and label.endswith(">!$_"):
                label = label[4:-4]
            value = value or ""
            if value and all(c.isdigit() or c == "-" for c in value):
                value = value.replace("-", "")
            persons[record]["properties"].append({label: value})
    return [persons[key] for key in sorted(persons)]


def names_by_value(folder):
    names = {}
    for person in contacts(folder):
        for pair in person["properties"]:
            for value in pair.values():
                if value:
                    names.setdefault(value, person["name"])
    return names


def calls(folder):
    names = names_by_value(folder)
    result = []
    old = open_db(folder, "WirelessDomain", "Library/CallHistory/call_history.db")
    if old is not None:
        for name, address, date, flags, duration, country, network in old.execute(
                "select name,address,date,flags,duration,country_code,network_code from call"):
            result.append({"name": name or "", "address": address or "", "date": local(date or 0),
                           "type": {4: "Incoming", 5: "Outgoing"}.get(flags, "Unknown"),
                           "duration": duration or 0, "country_code": country or "",
                           "network_code": network or "", "service": "Phone"})
    new = open_db(folder, "HomeDomain", "Library/CallHistoryDB/CallHistory.storedata")
    if new is not None:
        for name, address, date, originated, answered, duration, country, kind, provider in new.execute(
                "select ZNAME,ZADDRESS,ZDATE,ZORIGINATED,ZANSWERED,ZDURATION,ZISO_COUNTRY_CODE,ZCALLTYPE,"
                "ZSERVICE_PROVIDER from ZCALLRECORD order by Z_PK"):
            result.append({"name": name or "", "address": address or "", "date": local(int(date or 0) + MAC_EPOCH),
                           "type": "Outgoing" if originated == 1 else "Incoming" if answered == 1 else "Missed",
                           "duration": int(duration or 0), "country_code": country or "", "network_code": "",
                           "service": {1: "Phone", 8: "FaceTime Video", 16: "FaceTime Audio"}.get(kind, provider or "")})
    for call in result:
        seconds = call["duration"]
        call["duration"] = f"{seconds // 3600:02}:{seconds % 3600 // 60:02}:{seconds % 60:02}"
        if not call["name"]:
            call["name"] = names.get(call["address"], "")
    return result or None


def messages(folder):
    db = open_db(folder, "HomeDomain", "Library/SMS/sms.db")
    if db is None:
        return []
    names = names_by_value(folder)
    chats = {}
    for rowid, identifier, display in db.execute("select ROWID,chat_identifier,display_name from chat"):
        chats[rowid] = {"identifier": identifier or "", "display": display or "", "members": [], "messages": []}
    for chat, handle, typed in db.execute(
            "select chj.chat_id,h.id,h.uncanonicalized_id from chat_handle_join chj "
            "join handle h on h.ROWID = chj.handle_id order by chj.chat_id,h.ROWID"):
        if chat in chats:
            chats[chat]["members"].append((handle or "", typed or ""))
    present = columns(db, "message")
    column = lambda name: "m." + name if name in present else "NULL"
    for chat, country, service, handle_service, text, date, mine, associated, retracted, guid in db.execute(
            f"select cmj.chat_id,h.country,{column('service')},h.service,m.text,m.date,m.is_from_me,"
            f"{column('associated_message_type')},{column('date_retracted')},m.guid from chat_message_join cmj "
            "join message m on m.ROWID = cmj.message_id left join handle h on h.ROWID = m.handle_id "
            "order by m.date,m.ROWID"):
        if chat not in chats or associated == 1000 or 2000 <= (associated or 0) < 4000:
            continue
        date = date or 0
        chats[chat]["messages"].append({
            "country": country or "", "service": (handle_service if service is None else service) or "",
            "text": "(unsent)" if retracted else text or "",
            "date": mac_date(date // 1000000000 if abs(date) > 100000000000 else date), "type": mine or 0,
            "guid": guid})
    result = []
    for rowid in sorted(chats):
        chat = chats[rowid]
        members = chat["members"]
        if len(members) > 1:
            phone = ", ".join(m[0] for m in members)
            named = [names.get(m[1]) or names.get(m[0]) or m[0] for m in members]
            another = chat["display"] or ", ".join(named)
        else:
            handle, typed = members[0] if members else (chat["identifier"], "")
            phone = chat["identifier"] or typed or handle
            another = names.get(phone) or names.get(typed) or names.get(handle) or ""
        item = {"id": rowid, "phone": phone, "another": another}
        if chat["messages"]:
            item["message"] = chat["messages"]
        result.append(item)
    return result


def main():
    folder, kind = sys.argv[1], sys.argv[2]
    result = {"messages": messages, "calls": calls, "contacts": contacts}[kind](folder)
    sys.stdout.write(json.dumps(result, ensure_ascii=False, separators=(",", ":")) + "\n")


main()
