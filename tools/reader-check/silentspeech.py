"""A speech server for Orca that says nothing: Orca's debug log holds every utterance it hands
over, which is what the reader check reads. Headless machines have no sound device, and
speech-dispatcher refuses to start without one, even on its dummy voice."""
from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []
