"""Writes the settings panel: python3 tools/window_templates/settings_window.py assets/Windows"""
import sys
from ui import *

out = sys.argv[1]

# The side tabs on the left, the tab's content on the right of them.
TAB_X = -262
CX = 88          # the middle of the content
CW = 480         # its width

def tab_button(name, y, key_label):
    """A side tab: its picture (tinted grey while another tab shows) and its text."""
    return obj(name, (TAB_X, y), [sprite("ActiveTab", 177, 48, 12), collider(), {"type": "UIButton", "tint": False},
                                   {"type": "ChangeButtonSprite", "groupName": "0", "buttons": TABS}],
               [obj("Label", (0, 1), [label("", 160, 40, 13, size=20)])])

TABS = ["@OpenSettingsTab", "@OpenAdditionalTab", "@OpenCrosspromoTab", "@OpenReportTab"]

def round_switch(name, x, y, icon):
    """A sound, music or vibration switch: its icon, and a red bar across it while it is off."""
    return obj(name, (x, y), [sprite("YellowBttnSliced", 110, 110, 12), collider(), {"type": "UIButton"}], [
        obj("Icon", (0, 0), [sprite(icon, 72, 72, 13, atlas="Settings", sliced=False)]),
        obj("Off", (0, 0), [sprite("OffMark", 96, 96, 14, atlas="Settings", sliced=False)], active=False),
    ])

def social_button(name, y, icon):
    return obj(name, (CX, y), [sprite("RedBttn65", 340, 72, 12), collider(), {"type": "UIButton", "normalSprite": "RedBttn65"}], [
        obj("Icon", (-130, 0), [sprite(icon, 52, 52, 13, atlas="Settings", sliced=False)]),
        obj("Label", (28, 2), [label("", 250, 56, 13, size=22)]),
    ])

def wide_button(name, y, look="YellowBttnSliced", active=True):
    return obj(name, (CX, y), [sprite(look, 360, 70, 12), collider(), {"type": "UIButton"}],
               [obj("Label", (0, 2), [label("", 330, 56, 13, size=22)])], active)

def title(name, y, size=26):
    return obj(name, (CX, y), [plain("", CW - 20, 50, 12, size=size, maxLineCount=2)])

def push_row(name, y, label_name):
    """A notification category: the toggle's box and tick, and the category's text on its right."""
    return obj(name, (CX, y), [widget(CW - 40, 70, 11), collider(),
                               {"type": "UIToggle", "startsActive": True, "activeSprite": f"@push_Tab/{name}/Tick"}], [
        obj("Box", (-190, 0), [sprite("PictureFrame", 60, 60, 12)]),
        obj("Tick", (-190, 2), [sprite("Tick", 52, 52, 13, atlas="Settings", sliced=False)]),
        obj(label_name, (40, 0), [plain("", 360, 64, 12, size=22, align=1, maxLineCount=2)]),
    ])

def lang_item(code, name_text, y):
    return obj(f"Lang_{code}", (0, y), [widget(CW - 40, 96, 12), collider(), {"type": "UIButton"},
                                       {"type": "ChooseLangItem", "langCode": code,
                                        "langFlag": f"@language_Tab/Grid/Lang_{code}/Flag",
                                        "tick": f"@language_Tab/Grid/Lang_{code}/Tick"}], [
        obj("Back", (0, 0), [sprite("SlotBg", CW - 40, 92, 12)]),
        obj("Flag", (-150, 0), [sprite({"en": "EngLang", "ru": "Russian"}[code], 110, 66, 13, atlas="Settings", sliced=False)]),
        obj("Name", (30, 0), [plain(name_text, 200, 50, 13, size=26, align=1)]),
        obj("Tick", (180, 0), [sprite("Tick", 52, 52, 14, atlas="Settings", sliced=False)], active=False),
    ])

settings_tab = obj("settings_Tab", (0, 0), [], [
    obj("UserId", (CX, 330), [plain("", CW, 36, 12, size=20)]),
    round_switch("EnableSound", CX - 150, 230, "SoundIco"),
    round_switch("EnableMusic", CX, 230, "MusicIco"),
    round_switch("EnableVibration", CX + 150, 230, "VibrationIco"),
    obj("ShowHideFPS", (CX - 90, 115), [sprite("YellowBttnSliced", 170, 64, 12), collider(), {"type": "UIButton"}],
        [obj("Label", (0, 2), [label("FPS", 150, 50, 13, size=24)])]),
    obj("FpsLabel", (CX + 100, 115), [plain("", 180, 50, 12, size=24, color="#000000FF")]),
    social_button("LoginFB", 10, "SocialIco"),
    social_button("LoginGP", -85, "GamesIco"),
    obj("OpenLanguageTab", (CX - 120, -210), [sprite("PictureFrame", 130, 83, 12), collider(), {"type": "UIButton", "tint": False}], [
        obj("Flag", (0, 0), [sprite("EngLang", 110, 66, 13, atlas="Settings", sliced=False)]),
    ]),
    obj("OpenPushTab", (CX + 110, -210), [sprite("YellowBttnSliced", 177, 48, 12), collider(), {"type": "UIButton", "tint": False}], [
        obj("Label", (0, 1), [label("", 165, 44, 13, size=18)]),
    ]),
])

language_tab = obj("language_Tab", (0, 0), [{"type": "ChooseLangWindow", "settingsWindow": "@",
                                            "chooseBttnLabel": "@language_Tab/ChooseButton/Label",
                                            "chooseBttn": "@language_Tab/ChooseButton",
                                            "grid": "@language_Tab/Grid"}], [
    title("Title", 330),
    obj("Grid", (CX, 210), [{"type": "UIGrid", "arrangement": 1, "cellWidth": CW, "cellHeight": 110, "pivot": 1}], [
        lang_item("en", "English", 0),
        lang_item("ru", "Русский", -110),
    ]),
    obj("ChooseButton", (CX, -200), [sprite("GreenBttnSliced", 260, 70, 12), collider(), {"type": "UIButton"}],
        [obj("Label", (0, 2), [label("", 240, 56, 13, size=24)])]),
    obj("CloseLanguageTabPanel", (CX, -300), [sprite("YellowBttnSliced", 220, 64, 12), collider(), {"type": "UIButton"}],
        [obj("Label", (0, 2), [label("", 200, 50, 13, size=22)])]),
], active=False)

additional_tab = obj("additional_Tab", (0, 0), [], [
    wide_button("OpenCommunity", 300),
    wide_button("OpenDeveloper", 200),
    wide_button("OpenPrivacyPolicy", 100),
    obj("ClearCacheTitle", (CX, -40), [plain("", CW, 40, 12, size=22)]),
    wide_button("ClearCache", -110, look="RedBttnSliced"),
    wide_button("ClearKeyValueStore", -220, look="GreyBttnSliced", active=False),
], active=False)

crosspromo_tab = obj("crosspromo_Tab", (0, 0), [], [
    obj("Picture", (CX, 170), [sprite("CrossPromo", 300, 220, 12, atlas="Settings", sliced=False)]),
    obj("Text", (CX, -20), [plain("", CW - 20, 120, 12, size=24, maxLineCount=3)]),
], active=False)

report_tab = obj("report_Tab", (0, 0), [], [
    obj("EmailTitle", (CX, 335), [plain("", CW, 60, 12, size=20, maxLineCount=2)]),
    obj("EmailText", (CX - 180, 265), [plain("", 120, 40, 12, size=22, align=1)]),
    obj("EmailField", (CX + 60, 265), [sprite("PictureFrame", 340, 56, 12), collider(),
                                      {"type": "UIInput", "label": "@report_Tab/EmailField/Label", "characterLimit": 100}], [
        obj("Label", (0, 0), [plain("", 320, 44, 13, size=22, align=1)]),
    ]),
    obj("MessageTitle", (CX, 200), [plain("", CW, 40, 12, size=22)]),
    obj("MsgField", (CX, 40), [sprite("PictureFrame", CW - 20, 260, 12), collider(),
                              {"type": "UIInput", "label": "@report_Tab/MsgField/Label", "characterLimit": 250,
                               "submitOnEnter": False}], [
        obj("Label", (0, 0), [plain("", CW - 50, 240, 13, size=22, align=0, maxLineCount=9)]),
    ]),
    obj("CharCount", (CX + 170, -110), [plain("0/200", 120, 36, 12, size=20, align=3)]),
    obj("SendReport", (CX, -200), [sprite("YellowBttn65", 260, 70, 12), collider(), {"type": "UIButton", "normalSprite": "YellowBttn65"}],
        [obj("Label", (0, 2), [label("", 240, 56, 13, size=24)])]),
], active=False)

push_tab = obj("push_Tab", (0, 0), [], [
    title("Title", 330),
    push_row("AnimalRow", 230, "AnimalPushes"),
    push_row("GoldenRow", 140, "GoldenPushes"),
    push_row("FieldsRow", 50, "FieldsPushes"),
    push_row("PetsRow", -40, "PetsPushes"),
    obj("ClosePushTabPanel", (CX, -300), [sprite("YellowBttnSliced", 220, 64, 12), collider(), {"type": "UIButton"}],
        [obj("Label", (0, 2), [label("", 200, 50, 13, size=22)])]),
], active=False)

body = [
    # A tap beside the panel closes it, once its opening slide has ended.
    obj("ClosePanel", (0, 0), [widget(2000, 3000, 0), collider(), {"type": "UIButton", "tint": False}]),
    obj("Background", (0, 0), [sprite("WindowBg", 712, 850, 1), collider()]),
    obj("TitleBar", (0, 400), [sprite("TitleBar", 420, 64, 3)]),
    obj("Title", (0, 400), [label("", 390, 50, 4, size=28)]),
    obj("Cross", (322, 392), [sprite("CloseBttn", 56, 56, 6, sliced=False), collider(), {"type": "UIButton"}]),
    tab_button("OpenSettingsTab", 300, "settings"),
    tab_button("OpenAdditionalTab", 240, "additional"),
    tab_button("OpenCrosspromoTab", 180, "crosspromo"),
    tab_button("OpenReportTab", 120, "report"),
    settings_tab, language_tab, additional_tab, crosspromo_tab, report_tab, push_tab,
]
# The first tab starts chosen.
body[5]["components"][3]["isActive"] = True

S = "@settings_Tab"
panel = {
    "type": "SettingsWindow",
    "settings_Tab": "@settings_Tab", "language_Tab": "@language_Tab", "additional_Tab": "@additional_Tab",
    "crosspromo_Tab": "@crosspromo_Tab", "report_Tab": "@report_Tab", "push_Tab": "@push_Tab",
    "settings_Button": "@OpenSettingsTab", "language_Button": f"{S}/OpenLanguageTab",
    "additional_Button": "@OpenAdditionalTab", "crosspromo_Button": "@OpenCrosspromoTab",
    "report_Button": "@OpenReportTab", "push_Button": f"{S}/OpenPushTab",
    "Tabs": TABS,
    "closeColliders": ["@ClosePanel", "@Cross"],
    "soundButtonSprite": f"{S}/EnableSound/Off", "musicButtonSprite": f"{S}/EnableMusic/Off",
    "vibrationButtonSprite": f"{S}/EnableVibration/Off",
    "fpsLabel": f"{S}/FpsLabel", "flagButtonSprite": f"{S}/OpenLanguageTab/Flag",
    "FbButton": f"{S}/LoginFB", "backFB": f"{S}/LoginFB", "icoFB": f"{S}/LoginFB/Icon", "FbLabel": f"{S}/LoginFB/Label",
    "GpButton": f"{S}/LoginGP", "backGp": f"{S}/LoginGP", "icoGp": f"{S}/LoginGP/Icon", "GpLabel": f"{S}/LoginGP/Label",
    "userIdLabel": f"{S}/UserId",
    "animalPushes": "@push_Tab/AnimalRow/AnimalPushes", "goldenPushes": "@push_Tab/GoldenRow/GoldenPushes",
    "FieldsPushes": "@push_Tab/FieldsRow/FieldsPushes", "PetsPushes": "@push_Tab/PetsRow/PetsPushes",
    "msgField": "@report_Tab/MsgField", "emailField": "@report_Tab/EmailField",
    "sendReportButton": "@report_Tab/SendReport", "simvolCount": "@report_Tab/CharCount",
    "chooseLang": "@language_Tab", "clearPrefsButton": "@additional_Tab/ClearKeyValueStore",
    "communityLabel": "@additional_Tab/OpenCommunity/Label", "developerLabel": "@additional_Tab/OpenDeveloper/Label",
    "privacyLabel": "@additional_Tab/OpenPrivacyPolicy/Label", "windowTitle": "@Title",
    "settingsButtonText": "@OpenSettingsTab/Label", "clearCacheText": "@additional_Tab/ClearCache/Label",
    "clearCacheTabSettings": "@additional_Tab/ClearCacheTitle", "additionalButtonText": "@OpenAdditionalTab/Label",
    "emailText": "@report_Tab/EmailText", "reportButtonText": "@OpenReportTab/Label",
    "sendReportLabel": "@report_Tab/SendReport/Label", "messageTitle": "@report_Tab/MessageTitle",
    "pushesLabel": f"{S}/OpenPushTab/Label", "crosspromoButtonText": "@OpenCrosspromoTab/Label",
    "languageTabTitleLabel": "@language_Tab/Title", "pushTabTitleLabel": "@push_Tab/Title",
    "reportEmailTitleLabel": "@report_Tab/EmailTitle",
    "crosspromoText": "@crosspromo_Tab/Text",
    "backLabels": ["@language_Tab/CloseLanguageTabPanel/Label", "@push_Tab/ClosePushTabPanel/Label"],
}

# Under the message window, which answers the panel's report and cache clear over it.
root = {"name": "SettingsWindow", "active": False, "layer": 5, "position": [0, 600, 0],
        "components": [{"type": "UIPanel", "depth": 155}, panel], "children": body}
write(f"{out}/SettingsWindow.json", root)
